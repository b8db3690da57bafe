// The library's sound on the device: music on a MediaPlayer, effects on a SoundPool. The
// native audio backend calls these from the game's thread with absolute file paths.
// SoundPool reports finished loads on the main thread, hence the lock.
//
// Effect ids are ours, not SoundPool's: a stream exists only once its sample has loaded,
// so an effect played before that gets its id at once and starts when the load is done.
package org.towerdef;

import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.util.Log;

import java.io.IOException;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Set;

public final class TowerdefAudio {
    private static final String TAG = "towerdef";
    private static final int MAX_STREAMS = 32;
    // One-shot effects whose ids still reach their stream: more than can sound at once.
    private static final int KEPT_ONE_SHOTS = 2 * MAX_STREAMS;

    private static final class Effect {
        final int sample;
        final boolean loop;
        int stream;  // 0 until the sample has loaded and the effect started

        Effect(int sample, boolean loop) {
            this.sample = sample;
            this.loop = loop;
        }
    }

    private static final Object lock = new Object();

    private static MediaPlayer music;
    private static String musicPath;
    private static boolean musicPrepared;
    private static boolean musicPaused;
    private static float musicVolume = 1f;

    private static SoundPool pool;
    private static final Map<String, Integer> samples = new HashMap<String, Integer>();
    private static final Set<Integer> loadedSamples = new HashSet<Integer>();
    private static final LinkedHashMap<Integer, Effect> effects = new LinkedHashMap<Integer, Effect>();
    private static boolean effectsPaused;
    private static float effectsVolume = 1f;
    private static int nextId = 1;

    private TowerdefAudio() {}

    public static void playMusic(String path, boolean loop) {
        synchronized (lock) {
            try {
                if (music == null || !path.equals(musicPath)) {
                    releaseMusic();
                    music = new MediaPlayer();
                    music.setAudioAttributes(attributes(AudioAttributes.CONTENT_TYPE_MUSIC));
                    music.setDataSource(path);
                    musicPath = path;
                }
                if (musicPrepared) {
                    music.seekTo(0);
                } else {
                    music.prepare();
                    musicPrepared = true;
                }
                music.setLooping(loop);
                music.setVolume(musicVolume, musicVolume);
                music.start();
                musicPaused = false;
            } catch (IOException | RuntimeException e) {
                Log.w(TAG, "music " + path + " does not play", e);
                releaseMusic();
            }
        }
    }

    public static void stopMusic(boolean release) {
        synchronized (lock) {
            if (music == null) return;
            if (release) {
                releaseMusic();
                return;
            }
            if (musicPrepared) music.stop();  // a stopped player must be prepared again
            musicPrepared = false;
            musicPaused = false;
        }
    }

    public static void pauseMusic() {
        synchronized (lock) {
            if (music == null || !musicPrepared || !music.isPlaying()) return;
            music.pause();
            musicPaused = true;
        }
    }

    // Only music that pauseMusic paused comes back; stopped music stays stopped.
    public static void resumeMusic() {
        synchronized (lock) {
            if (music == null || !musicPaused) return;
            music.start();
            musicPaused = false;
        }
    }

    public static void setMusicVolume(float volume) {
        synchronized (lock) {
            musicVolume = clamp(volume);
            if (music != null) music.setVolume(musicVolume, musicVolume);
        }
    }

    public static void preloadEffect(String path) {
        synchronized (lock) {
            sample(path);
        }
    }

    public static void unloadEffect(String path) {
        synchronized (lock) {
            Integer sample = samples.remove(path);
            if (sample == null) return;
            forgetSample(sample);
        }
    }

    // The effect's id, or 0 when its file cannot be loaded.
    public static int playEffect(String path, boolean loop) {
        synchronized (lock) {
            int sample = sample(path);
            if (sample == 0) return 0;
            int id = nextId;
            nextId = nextId == Integer.MAX_VALUE ? 1 : nextId + 1;
            Effect effect = new Effect(sample, loop);
            effects.put(id, effect);
            if (loadedSamples.contains(sample)) start(effect);
            forgetOldOneShots();
            return id;
        }
    }

    public static void stopEffect(int id) {
        synchronized (lock) {
            Effect effect = effects.remove(id);
            if (effect != null && effect.stream != 0) pool.stop(effect.stream);
        }
    }

    public static void pauseAllEffects() {
        synchronized (lock) {
            effectsPaused = true;
            for (Effect effect : effects.values())
                if (effect.stream != 0) pool.pause(effect.stream);
        }
    }

    public static void resumeAllEffects() {
        synchronized (lock) {
            effectsPaused = false;
            for (Effect effect : effects.values())
                if (effect.stream != 0) pool.resume(effect.stream);
        }
    }

    public static void setEffectsVolume(float volume) {
        synchronized (lock) {
            effectsVolume = clamp(volume);
            for (Effect effect : effects.values())
                if (effect.stream != 0) pool.setVolume(effect.stream, effectsVolume, effectsVolume);
        }
    }

    private static AudioAttributes attributes(int contentType) {
        return new AudioAttributes.Builder()
                .setUsage(AudioAttributes.USAGE_GAME)
                .setContentType(contentType)
                .build();
    }

    private static void releaseMusic() {
        if (music != null) music.release();
        music = null;
        musicPath = null;
        musicPrepared = false;
        musicPaused = false;
    }

    private static SoundPool pool() {
        if (pool == null) {
            pool = new SoundPool.Builder()
                    .setMaxStreams(MAX_STREAMS)
                    .setAudioAttributes(attributes(AudioAttributes.CONTENT_TYPE_SONIFICATION))
                    .build();
            pool.setOnLoadCompleteListener(new SoundPool.OnLoadCompleteListener() {
                @Override
                public void onLoadComplete(SoundPool soundPool, int sample, int status) {
                    loadFinished(sample, status == 0);
                }
            });
        }
        return pool;
    }

    // The sample of a file, its load started on first use; 0 when SoundPool refuses it.
    private static int sample(String path) {
        Integer known = samples.get(path);
        if (known != null) return known;
        int sample = pool().load(path, 1);
        if (sample == 0) {
            Log.w(TAG, "effect " + path + " cannot be loaded");
            return 0;
        }
        samples.put(path, sample);
        return sample;
    }

    private static void loadFinished(int sample, boolean ok) {
        synchronized (lock) {
            if (!samples.containsValue(sample)) return;  // unloaded while it loaded
            if (!ok) {
                for (Map.Entry<String, Integer> e : samples.entrySet())
                    if (e.getValue() == sample) Log.w(TAG, "effect " + e.getKey() + " does not decode; its plays are dropped");
                samples.values().remove(sample);
                forgetSample(sample);
                return;
            }
            loadedSamples.add(sample);
            for (Effect effect : effects.values())
                if (effect.sample == sample && effect.stream == 0) start(effect);
        }
    }

    private static void start(Effect effect) {
        effect.stream = pool.play(effect.sample, effectsVolume, effectsVolume, 1, effect.loop ? -1 : 0, 1f);
        if (effectsPaused && effect.stream != 0) pool.pause(effect.stream);
    }

    private static void forgetSample(int sample) {
        for (Iterator<Effect> it = effects.values().iterator(); it.hasNext();) {
            Effect effect = it.next();
            if (effect.sample != sample) continue;
            if (effect.stream != 0) pool.stop(effect.stream);
            it.remove();
        }
        loadedSamples.remove(sample);
        pool.unload(sample);
    }

    // Looping effects stay until stopped; one-shots have long ended once this many newer
    // ones were played, so their ids are let go oldest first.
    private static void forgetOldOneShots() {
        int oneShots = 0;
        for (Effect effect : effects.values())
            if (!effect.loop) oneShots++;
        for (Iterator<Effect> it = effects.values().iterator(); it.hasNext() && oneShots > KEPT_ONE_SHOTS;) {
            if (it.next().loop) continue;
            it.remove();
            oneShots--;
        }
    }

    private static float clamp(float v) {
        return v >= 0f ? Math.min(v, 1f) : 0f;  // NaN too becomes 0
    }
}
