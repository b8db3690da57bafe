// The game's activity: one TowerdefView, the volume keys on the music stream, the Back key
// to the game; it finishes when the player ends the game. Apps declare it (or a subclass) as their launcher activity.
package org.towerdef;

import android.app.Activity;
import android.media.AudioManager;
import android.os.Bundle;
import android.view.KeyEvent;

public class TowerdefActivity extends Activity {
    private TowerdefView view;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        setVolumeControlStream(AudioManager.STREAM_MUSIC);
        view = new TowerdefView(this);
        view.setOnEnded(new Runnable() {
            @Override
            public void run() {
                finish();
            }
        });
        setContentView(view);
    }

    @Override
    protected void onPause() {
        view.pauseGame();
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.resumeGame();
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK) return super.onKeyDown(keyCode, event);
        view.backKey();
        return true;
    }
}
