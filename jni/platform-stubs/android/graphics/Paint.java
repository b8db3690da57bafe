package android.graphics;

public class Paint {
    public static final int ANTI_ALIAS_FLAG = 1;

    public static class FontMetricsInt {
        public int top;
        public int ascent;
        public int descent;
        public int bottom;
        public int leading;
    }

    public Paint(int flags) { throw new UnsupportedOperationException(); }
    public void setColor(int color) { throw new UnsupportedOperationException(); }
    public Typeface setTypeface(Typeface typeface) { throw new UnsupportedOperationException(); }
    public void setTextSize(float textSize) { throw new UnsupportedOperationException(); }
    public float measureText(String text) { throw new UnsupportedOperationException(); }
    public FontMetricsInt getFontMetricsInt() { throw new UnsupportedOperationException(); }
}
