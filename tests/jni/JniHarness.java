// Loads libtowerdef.so into a real JVM and drives it as the app's Java side would, with the
// desktop stand-ins of the Java sound and text classes (tests/jni/java).
// Arguments: the resource root, then the part to run: renderer (the default), assets,
// audio or text. Exits 1 naming every failed check.
import java.io.ByteArrayInputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.stream.Collectors;
import java.util.stream.Stream;

import org.towerdef.AssetUnpacker;
import org.towerdef.TowerdefAudio;
import org.towerdef.TowerdefRenderer;
import org.towerdef.TowerdefText;

public final class JniHarness {
    private static final String FOREGROUND = "event_come_to_foreground";
    private static final int HALTED = 3;
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    private static void checkEqual(Object got, Object want, String what) {
        check(got.equals(want), what);
        if (!got.equals(want)) System.out.println("     want " + want + "\n     got  " + got);
    }

    public static void main(String[] args) throws Exception {
        if (args[0].equals("--unpack-and-halt")) {
            unpackAndHalt(Paths.get(args[1]), new File(args[2]), args[3], Integer.parseInt(args[4]));
            return;
        }
        Path resources = Paths.get(args[0]);
        String part = args.length > 1 ? args[1] : "renderer";
        Path work = Files.createTempDirectory("towerdef-jni");
        try {
            switch (part) {
                case "renderer": renderer(resources, work); break;
                case "assets": assets(resources, work); break;
                case "audio": audio(resources, work); break;
                case "text": text(resources, work); break;
                default: check(false, "known part " + part);
            }
        } finally {
            removeTree(work);
        }
        System.out.println(failures == 0 ? "all checks passed" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    // --- The renderer's entry points ------------------------------------------------------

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

    private static Path startGame(String resources, Path work) throws IOException, InterruptedException {
        Path store = Files.createDirectories(work.resolve("store"));
        TowerdefRenderer.nativeSetPaths(resources, store.toString());
        TowerdefRenderer.nativeWatchNotification(FOREGROUND);
        TowerdefRenderer.nativeInit(1136, 800);
        check(renderUntilSaved(store), "cold start ran the game: the logo screen wrote the progress store");
        return store;
    }

    private static void renderer(Path resources, Path work) throws IOException, InterruptedException {
        Path store = Files.createDirectories(work.resolve("store"));
        TowerdefRenderer.nativeSetPaths(resources.toString(), store.toString());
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

    // --- Unpacking the game's files -------------------------------------------------------

    // The app package's asset folder as the unpacker sees it, here a folder on disk.
    static class FolderSource implements AssetUnpacker.Source {
        final Path root;
        int opens;

        FolderSource(Path root) {
            this.root = root;
        }

        @Override
        public String[] list(String folder) {
            String[] names = root.resolve(folder).toFile().list();
            return names == null ? new String[0] : names;
        }

        @Override
        public InputStream open(String path) throws IOException {
            opens++;
            return new FileInputStream(root.resolve(path).toFile());
        }
    }

    // Stands for a process killed during the unpack: no finally block, no clean-up runs.
    private static void unpackAndHalt(Path resources, File parent, String version, int opensBeforeHalt) throws IOException {
        AssetUnpacker.unpack(new FolderSource(resources) {
            @Override
            public InputStream open(String path) throws IOException {
                if (opens == opensBeforeHalt) Runtime.getRuntime().halt(HALTED);
                return super.open(path);
            }
        }, parent, version);
    }

    private static int unpackInChild(Path resources, File parent, String version, int opensBeforeHalt) throws Exception {
        String java = ProcessHandle.current().info().command().orElse("java");
        Process p = new ProcessBuilder(java, "-cp", System.getProperty("java.class.path"), "JniHarness",
                "--unpack-and-halt", resources.toString(), parent.toString(), version, String.valueOf(opensBeforeHalt))
                .inheritIO().start();
        return p.waitFor();
    }

    // Relative path -> content of every file below root.
    private static Map<String, byte[]> tree(Path root) throws IOException {
        Map<String, byte[]> out = new TreeMap<>();
        try (Stream<Path> paths = Files.walk(root)) {
            for (Path p : (Iterable<Path>) paths.filter(Files::isRegularFile)::iterator)
                out.put(root.relativize(p).toString(), Files.readAllBytes(p));
        }
        return out;
    }

    private static boolean sameTree(Map<String, byte[]> a, Map<String, byte[]> b) {
        if (!a.keySet().equals(b.keySet())) return false;
        for (String k : a.keySet())
            if (!Arrays.equals(a.get(k), b.get(k))) return false;
        return true;
    }

    private static void assets(Path resources, Path work) throws Exception {
        Map<String, byte[]> want = tree(resources);
        File parent = work.resolve("files/assets").toFile();
        File done = new File(parent, "7-1700000000");
        File part = new File(parent, "7-1700000000.part");

        int code = unpackInChild(resources, parent, done.getName(), want.size() / 2);
        check(code == HALTED, "the first start was stopped half-way through the unpack (exit " + code + ")");
        int halfway = part.isDirectory() ? tree(part.toPath()).size() : 0;
        check(!done.exists() && halfway > 0 && halfway < want.size(),
                "a stopped unpack leaves only its .part folder (" + halfway + " of " + want.size() + " files), never a version folder");

        FolderSource source = new FolderSource(resources);
        AssetUnpacker.Result next = AssetUnpacker.unpack(source, parent, done.getName());
        check(next.root.equals(done) && next.files == want.size() && sameTree(tree(done.toPath()), want),
                "the next start redoes the unpack: every file, byte for byte");
        check(!part.exists(), "the half-done folder is gone");

        source.opens = 0;
        AssetUnpacker.Result again = AssetUnpacker.unpack(source, parent, done.getName());
        check(again.root.equals(done) && again.files == 0 && source.opens == 0,
                "a start of the same version opens no asset");

        unsafeNamesAndUpdates(work);

        // The game runs from the unpacked folder, and its files reach the Java sound side.
        startGame(done.getPath(), work);
        List<String> calls = TowerdefAudio.takeCalls();
        check(calls.contains("preloadEffect " + new File(done, "Music/click.mp3").getPath()),
                "the logo screen's click effect crosses with its path in the unpacked folder: " + calls);
    }

    // A source held in memory: folders are maps, files are strings.
    static final class MapSource implements AssetUnpacker.Source {
        final Map<String, Object> top;

        MapSource(Map<String, Object> top) {
            this.top = top;
        }

        @SuppressWarnings("unchecked")
        private Object at(String path) {
            Object node = top;
            for (String seg : path.isEmpty() ? new String[0] : path.split("/", -1)) {
                if (!(node instanceof Map)) return null;
                node = ((Map<String, Object>) node).get(seg);
            }
            return node;
        }

        @Override
        @SuppressWarnings("unchecked")
        public String[] list(String folder) {
            Object node = at(folder);
            return node instanceof Map ? ((Map<String, Object>) node).keySet().toArray(new String[0]) : new String[0];
        }

        @Override
        public InputStream open(String path) throws IOException {
            Object node = at(path);
            if (!(node instanceof String)) throw new IOException("no asset " + path);
            return new ByteArrayInputStream(((String) node).getBytes(StandardCharsets.UTF_8));
        }
    }

    private static void unsafeNamesAndUpdates(Path work) throws IOException {
        File parent = work.resolve("app/files/assets").toFile();
        Map<String, Object> sub = new TreeMap<>();
        sub.put("ok.txt", "o");
        sub.put("../../../escape.txt", "e");
        Map<String, Object> top = new TreeMap<>();
        top.put("good.txt", "g");
        top.put("..", "climbs");
        top.put("a\\b", "backslash");
        top.put("sub", sub);
        // Names with separators cannot come from a single folder listing, so this source
        // resolves them itself; the unpacker must refuse them before they become paths.
        AssetUnpacker.Result r = AssetUnpacker.unpack(new MapSource(top), parent, "1");
        List<String> files;
        try (Stream<Path> paths = Files.walk(work.resolve("app"))) {
            files = paths.filter(Files::isRegularFile).map(p -> work.relativize(p).toString()).sorted().collect(Collectors.toList());
        }
        checkEqual(files, Arrays.asList("app/files/assets/1/good.txt", "app/files/assets/1/sub/ok.txt"),
                "only plain names are unpacked, all inside the version folder");
        checkEqual(r.refused, Arrays.asList("..", "a\\b", "sub/../../../escape.txt"), "the refused names are reported");
        try (Stream<Path> paths = Files.walk(work)) {
            check(paths.noneMatch(p -> p.getFileName().toString().equals("escape.txt")),
                    "nothing is written outside the unpack folder");
        }

        AssetUnpacker.unpack(new MapSource(top), parent, "2");
        check(new File(parent, "2/good.txt").isFile() && !new File(parent, "1").exists(),
                "an update unpacks the new version and removes the old one");

        boolean refused = false;
        try {
            AssetUnpacker.unpack(new MapSource(new TreeMap<String, Object>()), parent, "3");
        } catch (IOException e) {
            refused = true;
        }
        check(refused && !new File(parent, "3").exists() && new File(parent, "2").isDirectory(),
                "a package without game files is an error, and the unpacked version stays");
    }

    // --- Sound ----------------------------------------------------------------------------

    private static int audio(String call, String file, boolean loop, float number) {
        return TowerdefRenderer.nativeAudioCall(call, file, loop, number);
    }

    private static void audio(Path resources, Path work) throws IOException, InterruptedException {
        startGame(resources.toString(), work);
        TowerdefAudio.takeCalls();
        String click = resources.resolve("Music/click.mp3").toString();
        String game = resources.resolve("Music/game.mp3").toString();

        audio("playBackgroundMusic", "Music/game.mp3", true, 0);
        audio("setBackgroundMusicVolume", "", false, 0.25f);
        audio("setBackgroundMusicVolume", "", false, 7f);
        audio("pauseBackgroundMusic", "", false, 0);
        audio("resumeBackgroundMusic", "", false, 0);
        audio("stopBackgroundMusic", "", false, 0);
        audio("preloadEffect", "Music/click.mp3", false, 0);
        int once = audio("playEffect", "Music/click.mp3", false, 0);
        int looping = audio("playEffect", "Music/click.mp3", true, 0);
        audio("stopEffect", "", false, looping);
        audio("pauseAllEffects", "", false, 0);
        audio("resumeAllEffects", "", false, 0);
        audio("setEffectsVolume", "", false, -1f);
        audio("unloadEffect", "Music/click.mp3", false, 0);
        int missing = audio("playEffect", "Music/nothing.mp3", false, 0);
        audio("preloadEffect", "../Resources/Music/click.mp3", false, 0);
        audio("stopEffect", "", false, -5f);
        audio("stopEffect", "", false, Float.NaN);
        audio("stopBackgroundMusic", "", true, 0);

        checkEqual(TowerdefAudio.takeCalls(), Arrays.asList(
                "playMusic " + game + " true",
                "setMusicVolume 0.25",
                "setMusicVolume 1.0",
                "pauseMusic",
                "resumeMusic",
                "stopMusic false",
                "preloadEffect " + click,
                "playEffect " + click + " false -> " + once,
                "playEffect " + click + " true -> " + looping,
                "stopEffect " + looping,
                "pauseAllEffects",
                "resumeAllEffects",
                "setEffectsVolume 0.0",
                "unloadEffect " + click,
                "stopMusic true"),
                "every audio call crosses in order with its arguments; missing files, paths outside the root and ids no effect has do not");
        check(once > 0 && looping > 0 && once != looping, "effect ids come back from the Java side (" + once + ", " + looping + ")");
        check(missing == 0, "an effect whose file is missing gets id 0");
        check(audio("noSuchCall", "", false, 0) == -1, "an unknown diagnostic call is refused");

        TowerdefRenderer.nativeOnPause();
        checkEqual(TowerdefAudio.takeCalls(), Arrays.asList("pauseMusic", "pauseAllEffects"),
                "going to the background pauses the music and every effect");
        TowerdefRenderer.nativeOnResume();
        checkEqual(TowerdefAudio.takeCalls(), Arrays.asList("resumeMusic", "resumeAllEffects"),
                "coming back resumes both");
    }

    // --- Text -----------------------------------------------------------------------------

    private static final class LabelCase {
        final String text, font, wantText;
        final int wantFace;

        LabelCase(String text, String font, int wantFace, String wantText) {
            this.text = text;
            this.font = font;
            this.wantFace = wantFace;
            this.wantText = wantText;
        }
    }

    private static void text(Path resources, Path work) throws IOException, InterruptedException {
        startGame(resources.toString(), work);
        LabelCase[] cases = {
            new LabelCase("Wave 3/10", "Thonburi", TowerdefText.FACE_SANS, "Wave 3/10"),
            new LabelCase("Gr\u00f6\u00dfe \u2713 \ud83d\ude00", "Helvetica-Bold", TowerdefText.FACE_SANS_BOLD,
                    "Gr\u00f6\u00dfe \u2713 \ud83d\ude00"),
            new LabelCase("a\ud800b", "Courier New", TowerdefText.FACE_MONO, "a\ufffdb"),
            new LabelCase("two\nlines", "Times New Roman", TowerdefText.FACE_SERIF, "two\nlines"),
            new LabelCase("123", "NoSuchFont", TowerdefText.FACE_SANS, "123"),
        };
        for (LabelCase c : cases) {
            int calls = TowerdefText.calls;
            int[] got = TowerdefRenderer.nativeLabelProbe(c.text, c.font, 24f);
            String what = "label \"" + c.text + "\" in " + c.font;
            check(TowerdefText.calls == calls + 1 && c.wantText.equals(TowerdefText.lastText)
                    && TowerdefText.lastFace == c.wantFace && TowerdefText.lastSize == 24f,
                    what + ": the text, face " + c.wantFace + " and size cross to the Java side");
            check(got[0] > 0 && got[1] >= 24 && got[2] > 0,
                    what + ": its pixels come back and are not blank (" + got[0] + "x" + got[1] + ", " + got[2] + " lit)");
        }
        int[] two = TowerdefRenderer.nativeLabelProbe("88\n88", "Arial", 24f);
        int[] one = TowerdefRenderer.nativeLabelProbe("88", "Arial", 24f);
        check(two[1] == 2 * one[1] && two[0] == one[0], "a second line doubles the height");

        int calls = TowerdefText.calls;
        int[] huge = TowerdefRenderer.nativeLabelProbe("x", "Arial", 5000f);
        check(TowerdefText.calls == calls && huge[2] == 0, "a label too large for a texture is measured, not drawn");

        TowerdefRenderer.nativeLabelProbe("kept", "Arial", 30f);
        calls = TowerdefText.calls;
        TowerdefRenderer.nativeInit(1136, 800);
        check(TowerdefText.calls > calls && "kept".equals(TowerdefText.lastText),
                "after a lost GL context the live labels are drawn again");
    }

    private static void removeTree(Path root) throws IOException {
        try (Stream<Path> paths = Files.walk(root)) {
            paths.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
    }
}
