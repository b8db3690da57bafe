// The Java face of libtowerdef.so: the natives the app's GL renderer calls. Call every one
// of them on the GL thread (GLSurfaceView.queueEvent for touches, keys and pause/resume) so
// that the game runs on one thread.
//
// Order on a device: nativeSetPaths once (unpacked assets folder, files folder), then
// nativeInit from onSurfaceCreated (the first call starts the game, later ones restore a
// lost GL context), nativeRender from every onDrawFrame.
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
}
