package android.media;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

// Samples from 1 up, streams from 100 up; loads finish only when the test says so.
public class SoundPool {
    public interface OnLoadCompleteListener {
        void onLoadComplete(SoundPool soundPool, int sampleId, int status);
    }

    public static class Builder {
        public Builder setMaxStreams(int maxStreams) { return this; }
        public Builder setAudioAttributes(AudioAttributes attributes) { return this; }
        public SoundPool build() { return last = new SoundPool(); }
    }

    public static SoundPool last;
    public static final Set<String> refused = new HashSet<>();  // paths load() refuses
    public final List<String> calls = new ArrayList<>();
    private OnLoadCompleteListener listener;
    private int nextSample = 1;
    private int nextStream = 100;

    public int load(String path, int priority) {
        if (refused.contains(path)) return 0;
        calls.add("load " + path + " -> " + nextSample);
        return nextSample++;
    }

    public final boolean unload(int soundID) { calls.add("unload " + soundID); return true; }

    public final int play(int soundID, float leftVolume, float rightVolume, int priority, int loop, float rate) {
        calls.add("play " + soundID + " volume " + leftVolume + " loop " + loop + " -> " + nextStream);
        return nextStream++;
    }

    public final void pause(int streamID) { calls.add("pause " + streamID); }
    public final void resume(int streamID) { calls.add("resume " + streamID); }
    public final void stop(int streamID) { calls.add("stop " + streamID); }
    public final void setVolume(int streamID, float leftVolume, float rightVolume) { calls.add("volume " + streamID + " " + leftVolume); }
    public void setOnLoadCompleteListener(OnLoadCompleteListener listener) { this.listener = listener; }

    public void finishLoad(int sample, int status) { listener.onLoadComplete(this, sample, status); }

    public List<String> take() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }
}
