// Loads libtowerdef.so into a real JVM and drives it as the app's GL renderer would.
// Arguments: the resource root. Exits 1 naming every failed check.
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.stream.Stream;

import org.towerdef.TowerdefRenderer;

public final class JniHarness {
    private static final String FOREGROUND = "event_come_to_foreground";
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    private static int foregroundPosts() {
        return TowerdefRenderer.nativeNotificationCount(FOREGROUND);
    }

    // Frames with real time between them until the game has written its progress store.
    private static boolean renderUntilSaved(Path store) throws InterruptedException {
        Path file = store.resolve("settings.txt");
        for (int i = 0; i < 500 && !Files.exists(file); i++) {
            TowerdefRenderer.nativeRender();
            Thread.sleep(10);
        }
        return Files.exists(file);
    }

    public static void main(String[] args) throws Exception {
        Path store = Files.createTempDirectory("towerdef-jni");
        try {
            run(args[0], store);
        } finally {
            removeTree(store);
        }
        System.out.println(failures == 0 ? "all checks passed" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    private static void run(String resources, Path store) throws InterruptedException {
        TowerdefRenderer.nativeSetPaths(resources, store.toString());
        TowerdefRenderer.nativeWatchNotification(FOREGROUND);

        TowerdefRenderer.nativeInit(1136, 800);
        check(foregroundPosts() == 0, "cold start posts no " + FOREGROUND);
        check(renderUntilSaved(store), "cold start ran the game: the logo screen wrote the progress store");

        TowerdefRenderer.nativeTouchesBegin(0, 100f, 700f);
        TowerdefRenderer.nativeTouchesBegin(1, 300f, 300f);
        TowerdefRenderer.nativeTouchesMove(0, 120f, 690f);
        TowerdefRenderer.nativeTouchesEnd(1, 300f, 300f);
        TowerdefRenderer.nativeTouchesEnd(0, 120f, 690f);
        TowerdefRenderer.nativeTouchesBegin(2, 50f, 50f);
        TowerdefRenderer.nativeTouchesCancel(2);
        TowerdefRenderer.nativeRender();
        check(TowerdefRenderer.nativeKeyDown(4), "the Back key is the game's");
        check(!TowerdefRenderer.nativeKeyDown(82), "other keys go back to the activity");

        TowerdefRenderer.nativeOnPause();
        TowerdefRenderer.nativeOnResume();
        TowerdefRenderer.nativeInit(1136, 800);
        check(foregroundPosts() == 1, "second renderer start posts " + FOREGROUND + " once");
        TowerdefRenderer.nativeRender();
        TowerdefRenderer.nativeInit(1136, 800);
        check(foregroundPosts() == 2, "every later renderer start posts it again");
        check(!TowerdefRenderer.nativeHasEnded(), "the game runs on");
        check(exitThroughTheMainMenu(), "Back and OK in the main menu's exit dialog end the game");
    }

    // Once the main menu takes input, Back opens its exit dialog and OK (at centre + (-110, -81),
    // in view pixels from the top-left) ends the game. Tried every half second of real time.
    private static boolean exitThroughTheMainMenu() throws InterruptedException {
        for (int i = 0; i < 1500 && !TowerdefRenderer.nativeHasEnded(); i++) {
            TowerdefRenderer.nativeRender();
            if (i % 50 == 49) {
                TowerdefRenderer.nativeKeyDown(4);
                TowerdefRenderer.nativeRender();
                TowerdefRenderer.nativeTouchesBegin(0, 458f, 481f);
                TowerdefRenderer.nativeRender();
                TowerdefRenderer.nativeTouchesEnd(0, 458f, 481f);
            }
            Thread.sleep(10);
        }
        return TowerdefRenderer.nativeHasEnded();
    }

    private static void removeTree(Path root) throws IOException {
        try (Stream<Path> paths = Files.walk(root)) {
            paths.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
    }
}
