// The Java face of libtowerdef.so: the natives the app's GL renderer calls. Call every one
// of them on the GL thread (GLSurfaceView.queueEvent for touches, keys and pause/resume) so
// that the game runs on one thread.
//
// Order on a device (TowerdefView does it): nativeSetPaths once (the unpacked game files,
// the files folder), then nativeInit once the surface of a new GL context has its size
// (the first call starts the game, later ones restore a lost GL context), nativeRender
// from every onDrawFrame. Loading the library binds the Java side's sound and text
// classes (TowerdefAudio, TowerdefText), which the engine then calls on this thread.
package org.towerdef;

public final class TowerdefRenderer {
    static {
        System.loadLibrary("towerdef");
    }

    private TowerdefRenderer() {}

    public static native void nativeSetPaths(String resourceRoot, String writableDir);
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();

    // View pixels, origin at the top-left as MotionEvent gives them.
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesCancel(int id);
    // True when the game took the key (Back); pass other keys on.
    public static native boolean nativeKeyDown(int keyCode);

    public static native void nativeOnPause();
    public static native void nativeOnResume();
    // True once the player has left the game (the main menu's exit dialog): poll it after
    // every nativeRender and finish the activity when it says so.
    public static native boolean nativeHasEnded();

    // Diagnostics: count the posts of one engine notification from now on; -1 if unwatched.
    public static native void nativeWatchNotification(String name);
    public static native int nativeNotificationCount(String name);
    // Diagnostics: one call of the engine's audio interface by its name ("playEffect",
    // "stopEffect", ...), with the arguments it takes (`number` is a volume or an effect
    // id); returns the effect id it returns, 0 for calls without one, -1 for a wrong name.
    public static native int nativeAudioCall(String call, String file, boolean loop, float number);
    // Diagnostics: makes a label as the game does and keeps it until the next call; returns
    // its texture's width, height and number of pixels that are not fully transparent.
    public static native int[] nativeLabelProbe(String text, String fontName, float size);
}
