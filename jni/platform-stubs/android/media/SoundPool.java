package android.media;

public class SoundPool {
    public interface OnLoadCompleteListener {
        void onLoadComplete(SoundPool soundPool, int sampleId, int status);
    }

    public static class Builder {
        public Builder setMaxStreams(int maxStreams) { throw new UnsupportedOperationException(); }
        public Builder setAudioAttributes(AudioAttributes attributes) { throw new UnsupportedOperationException(); }
        public SoundPool build() { throw new UnsupportedOperationException(); }
    }

    private SoundPool() {}
    public int load(String path, int priority) { throw new UnsupportedOperationException(); }
    public final boolean unload(int soundID) { throw new UnsupportedOperationException(); }
    public final int play(int soundID, float leftVolume, float rightVolume, int priority, int loop, float rate) { throw new UnsupportedOperationException(); }
    public final void pause(int streamID) { throw new UnsupportedOperationException(); }
    public final void stop(int streamID) { throw new UnsupportedOperationException(); }
    public final void setVolume(int streamID, float leftVolume, float rightVolume) { throw new UnsupportedOperationException(); }
    public final void resume(int streamID) { throw new UnsupportedOperationException(); }
    public final void release() { throw new UnsupportedOperationException(); }
    public void setOnLoadCompleteListener(OnLoadCompleteListener listener) { throw new UnsupportedOperationException(); }
}
