package android.media;

import java.io.IOException;

public class MediaPlayer {
    public MediaPlayer() { throw new UnsupportedOperationException(); }
    public void setAudioAttributes(AudioAttributes attributes) { throw new UnsupportedOperationException(); }
    public void setDataSource(String path) throws IOException { throw new UnsupportedOperationException(); }
    public void prepare() throws IOException { throw new UnsupportedOperationException(); }
    public void start() { throw new UnsupportedOperationException(); }
    public void pause() { throw new UnsupportedOperationException(); }
    public void stop() { throw new UnsupportedOperationException(); }
    public void release() { throw new UnsupportedOperationException(); }
    public void seekTo(int msec) { throw new UnsupportedOperationException(); }
    public void setLooping(boolean looping) { throw new UnsupportedOperationException(); }
    public void setVolume(float leftVolume, float rightVolume) { throw new UnsupportedOperationException(); }
    public boolean isPlaying() { throw new UnsupportedOperationException(); }
}
