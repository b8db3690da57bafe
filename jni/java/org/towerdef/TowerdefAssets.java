// The game's files on the device: unpacked from the app package's asset folder "towerdef"
// into the app's files folder on the first start and after every update (the version is
// the version code with the install time, so a reinstall of the same code counts too).
package org.towerdef;

import android.content.Context;
import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.util.Log;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;

public final class TowerdefAssets {
    // The asset folder of the app package that holds the game's files.
    public static final String ASSET_FOLDER = "towerdef";
    private static final String TAG = "towerdef";

    private TowerdefAssets() {}

    // The resource root for nativeSetPaths: the unpacked folder, or "" (logged) when the
    // files could not be unpacked; the next start tries again.
    public static String prepare(Context context) {
        File parent = new File(context.getFilesDir(), "assets");
        try {
            long start = System.nanoTime();
            AssetUnpacker.Result result = AssetUnpacker.unpack(new Assets(context.getAssets()), parent, version(context));
            for (String name : result.refused)
                Log.w(TAG, "asset " + name + " left out: its name would leave the unpack folder");
            if (result.files > 0)
                Log.i(TAG, "unpacked " + result.files + " game files (" + result.bytes + " bytes) in "
                        + (System.nanoTime() - start) / 1000000 + " ms");
            return result.root.getPath();
        } catch (IOException | PackageManager.NameNotFoundException e) {
            Log.w(TAG, "the game's files could not be unpacked; the game will find none", e);
            return "";
        }
    }

    private static String version(Context context) throws PackageManager.NameNotFoundException {
        PackageInfo info = context.getPackageManager().getPackageInfo(context.getPackageName(), 0);
        return info.versionCode + "-" + info.lastUpdateTime;
    }

    private static final class Assets implements AssetUnpacker.Source {
        private final AssetManager assets;

        Assets(AssetManager assets) {
            this.assets = assets;
        }

        @Override
        public String[] list(String folder) throws IOException {
            return assets.list(folder.isEmpty() ? ASSET_FOLDER : ASSET_FOLDER + "/" + folder);
        }

        @Override
        public InputStream open(String path) throws IOException {
            return assets.open(ASSET_FOLDER + "/" + path);
        }
    }
}
