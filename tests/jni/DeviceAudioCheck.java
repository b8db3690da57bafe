// The device's own TowerdefAudio (jni/java) on working fakes of SoundPool and MediaPlayer
// (tests/jni/fakes): effect ids before and after their sample loads, stops, pauses,
// unloads and failed loads; music plays, pauses, stops and releases. Exits 1 naming every
// failed check.
import android.media.MediaPlayer;
import android.media.SoundPool;

import java.util.Arrays;
import java.util.List;

import org.towerdef.TowerdefAudio;

public final class DeviceAudioCheck {
    private static int failures = 0;

    private static void checkEqual(List<String> got, List<String> want, String what) {
        boolean ok = got.equals(want);
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) {
            System.out.println("     want " + want + "\n     got  " + got);
            failures++;
        }
    }

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    public static void main(String[] args) {
        effects();
        music();
        System.out.println(failures == 0 ? "all checks passed" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    private static void effects() {
        int early = TowerdefAudio.playEffect("/a.mp3", false);
        int loop = TowerdefAudio.playEffect("/a.mp3", true);
        int cancelled = TowerdefAudio.playEffect("/a.mp3", false);
        SoundPool pool = SoundPool.last;
        TowerdefAudio.stopEffect(cancelled);
        check(early == 1 && loop == 2 && cancelled == 3, "ids come at once, before the sample has loaded");
        checkEqual(pool.take(), Arrays.asList("load /a.mp3 -> 1"), "one load for all plays of a file, nothing plays yet");

        TowerdefAudio.setEffectsVolume(0.5f);
        pool.finishLoad(1, 0);
        checkEqual(pool.take(), Arrays.asList("play 1 volume 0.5 loop 0 -> 100", "play 1 volume 0.5 loop -1 -> 101"),
                "the load starts the waiting plays at the volume of now; the stopped one stays silent");

        TowerdefAudio.pauseAllEffects();
        int whilePaused = TowerdefAudio.playEffect("/a.mp3", false);
        TowerdefAudio.resumeAllEffects();
        TowerdefAudio.stopEffect(loop);
        TowerdefAudio.stopEffect(loop);
        TowerdefAudio.stopEffect(999);
        checkEqual(pool.take(), Arrays.asList("pause 100", "pause 101", "play 1 volume 0.5 loop 0 -> 102", "pause 102",
                "resume 100", "resume 101", "resume 102", "stop 101"),
                "pause all holds every stream, one started meanwhile too; resume brings them back; a stop stops once");
        check(whilePaused == 4, "ids go on counting");

        TowerdefAudio.preloadEffect("/b.mp3");
        int b = TowerdefAudio.playEffect("/b.mp3", true);
        TowerdefAudio.unloadEffect("/b.mp3");
        pool.finishLoad(2, 0);  // the load of an unloaded sample ends late
        checkEqual(pool.take(), Arrays.asList("load /b.mp3 -> 2", "unload 2"),
                "unloading drops the sample and its waiting plays; its late load starts nothing");
        TowerdefAudio.stopEffect(b);

        int bad = TowerdefAudio.playEffect("/bad.mp3", false);
        pool.finishLoad(3, 1);
        int retry = TowerdefAudio.playEffect("/bad.mp3", false);
        checkEqual(pool.take(), Arrays.asList("load /bad.mp3 -> 3", "unload 3", "load /bad.mp3 -> 4"),
                "a sample that does not decode drops its plays, and the next play loads it again");
        check(bad > 0 && retry > bad, "plays of a file still loading get ids");

        SoundPool.refused.add("/refused.mp3");
        check(TowerdefAudio.playEffect("/refused.mp3", false) == 0, "a file SoundPool refuses gets id 0");

        // Long after: many one-shots, and the looping effect from before them still stops.
        int alarm = TowerdefAudio.playEffect("/a.mp3", true);
        int first = TowerdefAudio.playEffect("/a.mp3", false);
        for (int i = 0; i < 100; i++) TowerdefAudio.playEffect("/a.mp3", false);
        pool.take();
        TowerdefAudio.stopEffect(first);
        TowerdefAudio.stopEffect(alarm);
        List<String> stops = pool.take();
        check(stops.size() == 1 && stops.get(0).startsWith("stop "),
                "old one-shots are let go, looping effects are kept until stopped: " + stops);
    }

    private static void music() {
        TowerdefAudio.setMusicVolume(0.7f);
        TowerdefAudio.playMusic("/m.mp3", true);
        checkEqual(MediaPlayer.take(), Arrays.asList("new", "source /m.mp3", "prepare", "looping true", "volume 0.7", "start"),
                "music is prepared and started, looping, at the set volume");
        TowerdefAudio.resumeMusic();
        TowerdefAudio.pauseMusic();
        TowerdefAudio.pauseMusic();
        TowerdefAudio.resumeMusic();
        TowerdefAudio.resumeMusic();
        checkEqual(MediaPlayer.take(), Arrays.asList("pause", "start"), "only playing music pauses, only paused music resumes");

        TowerdefAudio.stopMusic(false);
        TowerdefAudio.resumeMusic();
        TowerdefAudio.playMusic("/m.mp3", false);
        TowerdefAudio.playMusic("/m.mp3", false);
        checkEqual(MediaPlayer.take(), Arrays.asList("stop", "prepare", "looping false", "volume 0.7", "start",
                "seek 0", "looping false", "volume 0.7", "start"),
                "stopped music stays stopped, is prepared again on the next play; playing it again starts it over");

        MediaPlayer.broken = "/broken.mp3";
        TowerdefAudio.playMusic("/broken.mp3", true);
        TowerdefAudio.pauseMusic();
        TowerdefAudio.playMusic("/m.mp3", true);
        TowerdefAudio.stopMusic(true);
        TowerdefAudio.stopMusic(true);
        checkEqual(MediaPlayer.take(), Arrays.asList("release", "new", "source /broken.mp3", "release",
                "new", "source /m.mp3", "prepare", "looping true", "volume 0.7", "start", "release"),
                "a file that does not play releases its player and the next file plays; release happens once");
    }
}
