// The desktop stand-in of the device's TowerdefText, for the JVM tests: the same static
// method, drawing with the JVM's own fonts (the logical families stand for the device's
// typefaces), and counting the calls with the last one's arguments.
package org.towerdef;

import java.awt.Color;
import java.awt.Font;
import java.awt.FontMetrics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferByte;

public final class TowerdefText {
    public static final int FACE_SANS = 0;
    public static final int FACE_SANS_BOLD = 1;
    public static final int FACE_SERIF = 2;
    public static final int FACE_MONO = 3;
    private static final int MAX_SIDE = 4096;

    public static volatile int calls;
    public static volatile String lastText;
    public static volatile int lastFace = -1;
    public static volatile float lastSize;

    private TowerdefText() {}

    public static byte[] rasterize(String text, int face, float size, int[] outSize) {
        calls++;
        lastText = text;
        lastFace = face;
        lastSize = size;
        Font font = font(face, size);
        FontMetrics metrics = graphics(new BufferedImage(1, 1, BufferedImage.TYPE_BYTE_GRAY), font).getFontMetrics();
        int ascent = metrics.getAscent();
        int lineHeight = ascent + metrics.getDescent();
        String[] lines = text.split("\n", -1);
        int width = 1;
        for (String line : lines) width = Math.max(width, metrics.stringWidth(line));
        long height = (long) lineHeight * lines.length;
        if (lineHeight <= 0 || width > MAX_SIDE || height > MAX_SIDE) return null;

        BufferedImage image = new BufferedImage(width, (int) height, BufferedImage.TYPE_BYTE_GRAY);
        Graphics2D g = graphics(image, font);
        g.setColor(Color.WHITE);
        for (int i = 0; i < lines.length; i++) g.drawString(lines[i], 0, ascent + i * lineHeight);
        g.dispose();
        outSize[0] = width;
        outSize[1] = (int) height;
        return ((DataBufferByte) image.getRaster().getDataBuffer()).getData();
    }

    private static Font font(int face, float size) {
        switch (face) {
            case FACE_SANS_BOLD: return new Font(Font.SANS_SERIF, Font.BOLD, 1).deriveFont(size);
            case FACE_SERIF: return new Font(Font.SERIF, Font.PLAIN, 1).deriveFont(size);
            case FACE_MONO: return new Font(Font.MONOSPACED, Font.PLAIN, 1).deriveFont(size);
            default: return new Font(Font.SANS_SERIF, Font.PLAIN, 1).deriveFont(size);
        }
    }

    private static Graphics2D graphics(BufferedImage image, Font font) {
        Graphics2D g = image.createGraphics();
        g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
        g.setFont(font);
        return g;
    }
}
