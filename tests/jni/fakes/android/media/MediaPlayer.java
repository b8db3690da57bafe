package android.media;

import java.io.IOException;
import java.util.ArrayList;
import java.util.List;

// Every player's calls go to one list; prepare() of a path in `broken` throws.
public class MediaPlayer {
    public static final List<String> calls = new ArrayList<>();
    public static String broken = "";
    private String path;
    private boolean playing;

    public MediaPlayer() { calls.add("new"); }
    public void setAudioAttributes(AudioAttributes attributes) {}
    public void setDataSource(String path) throws IOException { this.path = path; calls.add("source " + path); }

    public void prepare() throws IOException {
        if (path.equals(broken)) throw new IOException("cannot decode " + path);
        calls.add("prepare");
    }

    public void start() { playing = true; calls.add("start"); }
    public void pause() { playing = false; calls.add("pause"); }
    public void stop() { playing = false; calls.add("stop"); }
    public void release() { playing = false; calls.add("release"); }
    public void seekTo(int msec) { calls.add("seek " + msec); }
    public void setLooping(boolean looping) { calls.add("looping " + looping); }
    public void setVolume(float leftVolume, float rightVolume) { calls.add("volume " + leftVolume); }
    public boolean isPlaying() { return playing; }

    public static List<String> take() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }
}
