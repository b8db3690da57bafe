// Label text on the device: the platform's own text drawing, the game's font faces mapped
// to the device's fonts. The native rasterizer calls rasterize on the game's thread and
// gets the coverage back, one byte a pixel (the label is white text, tinted by the node).
package org.towerdef;

import android.graphics.Bitmap;
import android.graphics.Canvas;
import android.graphics.Paint;
import android.graphics.Typeface;

import java.nio.ByteBuffer;

public final class TowerdefText {
    // The native FontFace values.
    public static final int FACE_SANS = 0;
    public static final int FACE_SANS_BOLD = 1;
    public static final int FACE_SERIF = 2;
    public static final int FACE_MONO = 3;

    // The largest side a label may have; GL ES 2 guarantees no more than this anyway.
    private static final int MAX_SIDE = 4096;

    private TowerdefText() {}

    // Coverage rows from the top, width x height bytes; the size goes to outSize[0..1].
    // Null when the text would not fit MAX_SIDE.
    public static byte[] rasterize(String text, int face, float size, int[] outSize) {
        Paint paint = new Paint(Paint.ANTI_ALIAS_FLAG);
        paint.setColor(0xFFFFFFFF);
        paint.setTypeface(typeface(face));
        paint.setTextSize(size);
        Paint.FontMetricsInt metrics = paint.getFontMetricsInt();
        int ascent = -metrics.ascent;
        int lineHeight = ascent + metrics.descent;
        String[] lines = text.split("\n", -1);
        int width = 1;
        for (String line : lines) width = Math.max(width, (int) Math.ceil(paint.measureText(line)));
        long height = (long) lineHeight * lines.length;
        if (lineHeight <= 0 || width > MAX_SIDE || height > MAX_SIDE) return null;

        Bitmap bitmap = Bitmap.createBitmap(width, (int) height, Bitmap.Config.ALPHA_8);
        Canvas canvas = new Canvas(bitmap);
        for (int i = 0; i < lines.length; i++) canvas.drawText(lines[i], 0, ascent + i * lineHeight, paint);
        int stride = bitmap.getRowBytes();
        ByteBuffer rows = ByteBuffer.allocate(stride * (int) height);
        bitmap.copyPixelsToBuffer(rows);
        bitmap.recycle();

        byte[] coverage = new byte[width * (int) height];
        for (int y = 0; y < height; y++) System.arraycopy(rows.array(), y * stride, coverage, y * width, width);
        outSize[0] = width;
        outSize[1] = (int) height;
        return coverage;
    }

    private static Typeface typeface(int face) {
        switch (face) {
            case FACE_SANS_BOLD: return Typeface.create(Typeface.SANS_SERIF, Typeface.BOLD);
            case FACE_SERIF: return Typeface.SERIF;
            case FACE_MONO: return Typeface.MONOSPACE;
            default: return Typeface.SANS_SERIF;
        }
    }
}
