package android.graphics;

public class Canvas {
    public Canvas(Bitmap bitmap) { throw new UnsupportedOperationException(); }
    public void drawText(String text, float x, float y, Paint paint) { throw new UnsupportedOperationException(); }
}
