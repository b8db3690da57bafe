// The game's GL view. Its renderer thread is the game's one thread: every native runs
// there, so touches, keys and pause/resume are queued onto it. The first surface unpacks
// the game's files and hands the paths over before the game starts.
package org.towerdef;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.KeyEvent;
import android.view.MotionEvent;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

public class TowerdefView extends GLSurfaceView {
    private static final int BEGIN = 0;
    private static final int MOVE = 1;
    private static final int END = 2;
    private static final int CANCEL = 3;

    public TowerdefView(Context context) {
        super(context);
        setEGLContextClientVersion(2);
        setPreserveEGLContextOnPause(true);  // most pauses then keep every texture
        setRenderer(new SurfaceRenderer(context.getApplicationContext(), this));
    }

    // Runs on the UI thread once the player has ended the game (the activity finishes).
    private Runnable onEnded;

    public void setOnEnded(Runnable action) {
        onEnded = action;
    }

    // On the GL thread, once.
    private void gameEnded() {
        if (onEnded != null) post(onEnded);
    }

    // From the activity's onPause: the game goes to the background, then the GL thread stops.
    public void pauseGame() {
        queueEvent(new Runnable() {
            @Override
            public void run() {
                TowerdefRenderer.nativeOnPause();
            }
        });
        onPause();
    }

    public void resumeGame() {
        onResume();
        queueEvent(new Runnable() {
            @Override
            public void run() {
                TowerdefRenderer.nativeOnResume();
            }
        });
    }

    // The Back key is always the game's.
    public void backKey() {
        queueEvent(new Runnable() {
            @Override
            public void run() {
                TowerdefRenderer.nativeKeyDown(KeyEvent.KEYCODE_BACK);
            }
        });
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        switch (event.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                queueTouch(BEGIN, event, event.getActionIndex());
                return true;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                queueTouch(END, event, event.getActionIndex());
                return true;
            case MotionEvent.ACTION_MOVE:
                for (int i = 0; i < event.getPointerCount(); i++) queueTouch(MOVE, event, i);
                return true;
            case MotionEvent.ACTION_CANCEL:
                for (int i = 0; i < event.getPointerCount(); i++) queueTouch(CANCEL, event, i);
                return true;
            default:
                return false;
        }
    }

    // The event is recycled once this returns, so its values are read here.
    private void queueTouch(final int kind, MotionEvent event, int index) {
        final int id = event.getPointerId(index);
        final float x = event.getX(index);
        final float y = event.getY(index);
        queueEvent(new Runnable() {
            @Override
            public void run() {
                switch (kind) {
                    case BEGIN: TowerdefRenderer.nativeTouchesBegin(id, x, y); break;
                    case MOVE: TowerdefRenderer.nativeTouchesMove(id, x, y); break;
                    case END: TowerdefRenderer.nativeTouchesEnd(id, x, y); break;
                    default: TowerdefRenderer.nativeTouchesCancel(id); break;
                }
            }
        });
    }

    private static final class SurfaceRenderer implements GLSurfaceView.Renderer {
        // Once a process: the game outlives the activities that show it.
        private static boolean pathsSet;
        private final Context context;
        private final TowerdefView view;
        private boolean surfaceNew;
        private boolean ended;

        SurfaceRenderer(Context context, TowerdefView view) {
            this.context = context;
            this.view = view;
        }

        @Override
        public void onSurfaceCreated(GL10 gl, EGLConfig config) {
            if (!pathsSet) {
                pathsSet = true;
                TowerdefRenderer.nativeSetPaths(TowerdefAssets.prepare(context), context.getFilesDir().getPath());
            }
            surfaceNew = true;
        }

        // A new context starts (or restores) the game once its size is known; a later size
        // change on the same context is not a new context.
        @Override
        public void onSurfaceChanged(GL10 gl, int width, int height) {
            if (!surfaceNew) return;
            surfaceNew = false;
            TowerdefRenderer.nativeInit(width, height);
        }

        @Override
        public void onDrawFrame(GL10 gl) {
            if (surfaceNew || ended) return;
            TowerdefRenderer.nativeRender();
            if (TowerdefRenderer.nativeHasEnded()) {
                ended = true;
                view.gameEnded();
            }
        }
    }
}
