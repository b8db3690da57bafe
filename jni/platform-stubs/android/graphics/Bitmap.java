package android.graphics;

import java.nio.Buffer;

public final class Bitmap {
    public enum Config { ALPHA_8, RGB_565, ARGB_4444, ARGB_8888 }

    private Bitmap() {}
    public static Bitmap createBitmap(int width, int height, Config config) { throw new UnsupportedOperationException(); }
    public final int getRowBytes() { throw new UnsupportedOperationException(); }
    public void copyPixelsToBuffer(Buffer dst) { throw new UnsupportedOperationException(); }
    public void recycle() { throw new UnsupportedOperationException(); }
}
