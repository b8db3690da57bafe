package android.app;

import android.content.Context;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.View;

public class Activity extends Context {
    protected void onCreate(Bundle savedInstanceState) { throw new UnsupportedOperationException(); }
    protected void onPause() { throw new UnsupportedOperationException(); }
    protected void onResume() { throw new UnsupportedOperationException(); }
    public boolean onKeyDown(int keyCode, KeyEvent event) { throw new UnsupportedOperationException(); }
    public void setContentView(View view) { throw new UnsupportedOperationException(); }
    public void finish() { throw new UnsupportedOperationException(); }
    public final void setVolumeControlStream(int streamType) { throw new UnsupportedOperationException(); }
    @Override public android.content.res.AssetManager getAssets() { throw new UnsupportedOperationException(); }
    @Override public java.io.File getFilesDir() { throw new UnsupportedOperationException(); }
    @Override public android.content.pm.PackageManager getPackageManager() { throw new UnsupportedOperationException(); }
    @Override public String getPackageName() { throw new UnsupportedOperationException(); }
    @Override public Context getApplicationContext() { throw new UnsupportedOperationException(); }
}
