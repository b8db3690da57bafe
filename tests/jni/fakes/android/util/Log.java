package android.util;

public final class Log {
    private Log() {}
    public static int i(String tag, String msg) { System.out.println(tag + ": " + msg); return 0; }
    public static int w(String tag, String msg) { System.out.println(tag + ": " + msg); return 0; }
    public static int w(String tag, String msg, Throwable tr) { System.out.println(tag + ": " + msg + ": " + tr); return 0; }
}
