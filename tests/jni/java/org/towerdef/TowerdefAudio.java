// The desktop stand-in of the device's TowerdefAudio, for the JVM tests: the same static
// methods, which record each call with its arguments instead of playing, and hand out
// effect ids as the device class does (from 1 up).
package org.towerdef;

import java.util.ArrayList;
import java.util.List;

public final class TowerdefAudio {
    private static final List<String> calls = new ArrayList<>();
    private static int nextId = 1;

    private TowerdefAudio() {}

    // The calls so far, each as "name arg ...", and forgets them.
    public static synchronized List<String> takeCalls() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    private static synchronized void record(String call) {
        calls.add(call);
    }

    public static void playMusic(String path, boolean loop) { record("playMusic " + path + " " + loop); }
    public static void stopMusic(boolean release) { record("stopMusic " + release); }
    public static void pauseMusic() { record("pauseMusic"); }
    public static void resumeMusic() { record("resumeMusic"); }
    public static void setMusicVolume(float volume) { record("setMusicVolume " + volume); }
    public static void preloadEffect(String path) { record("preloadEffect " + path); }
    public static void unloadEffect(String path) { record("unloadEffect " + path); }

    public static synchronized int playEffect(String path, boolean loop) {
        int id = nextId++;
        record("playEffect " + path + " " + loop + " -> " + id);
        return id;
    }

    public static void stopEffect(int id) { record("stopEffect " + id); }
    public static void pauseAllEffects() { record("pauseAllEffects"); }
    public static void resumeAllEffects() { record("resumeAllEffects"); }
    public static void setEffectsVolume(float volume) { record("setEffectsVolume " + volume); }
}
