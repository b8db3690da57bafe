// Unpacks the game's files from the app package into a folder of their own, once for each
// version of the app. The files go to "<version>.part"; only when every one is written
// and synced is that folder renamed to "<version>", so a folder named after a version is
// always whole. An unpack stopped half-way leaves the ".part" folder, which the next start
// throws away and redoes. Other versions' folders go once the new one is in place.
//
// Plain java.io only (the device has no java.nio.file before API 26): the JVM tests run
// this very class.
package org.towerdef;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;

public final class AssetUnpacker {
    // Where the files come from: the app package's asset folder on the device.
    public interface Source {
        // The names inside a folder ("" is the top); none for a file.
        String[] list(String folder) throws IOException;

        InputStream open(String path) throws IOException;
    }

    public static final class Result {
        public final File root;
        public final int files;  // copied by this call; 0 when the version was there before
        public final long bytes;
        // Entries whose names would put them outside the folder; they are left out.
        public final List<String> refused;

        Result(File root, int files, long bytes, List<String> refused) {
            this.root = root;
            this.files = files;
            this.bytes = bytes;
            this.refused = Collections.unmodifiableList(refused);
        }
    }

    private static final String PART = ".part";

    private AssetUnpacker() {}

    // The folder holding every file of `version`, unpacking it below `parent` when it is
    // not there yet. `parent` belongs to the unpacker: whatever else is in it is removed.
    public static Result unpack(Source source, File parent, String version) throws IOException {
        if (!isPlainName(version) || version.endsWith(PART))
            throw new IOException("version '" + version + "' is not a plain folder name");
        File done = new File(parent, version);
        if (done.isDirectory()) return new Result(done, 0, 0, new ArrayList<String>());

        File part = new File(parent, version + PART);
        removeTree(part);
        if (!part.mkdirs()) throw new IOException("cannot make " + part);
        Copy copy = new Copy(source);
        copy.folder("", part);
        if (copy.files == 0) throw new IOException("the app package holds no game files");
        if (!part.renameTo(done)) throw new IOException("cannot rename " + part + " to " + done);
        removeAllBut(parent, version);
        return new Result(done, copy.files, copy.bytes, copy.refused);
    }

    // One folder level: no separators, not "." or "..".
    static boolean isPlainName(String name) {
        return !name.isEmpty() && !name.equals(".") && !name.equals("..") && name.indexOf('/') < 0
                && name.indexOf('\\') < 0 && name.indexOf('\0') < 0;
    }

    private static final class Copy {
        final Source source;
        final byte[] buffer = new byte[64 * 1024];
        final List<String> refused = new ArrayList<String>();
        int files;
        long bytes;

        Copy(Source source) {
            this.source = source;
        }

        void folder(String path, File into) throws IOException {
            String[] names = names(path);
            Arrays.sort(names);
            for (String name : names) {
                String child = path.isEmpty() ? name : path + "/" + name;
                if (!isPlainName(name)) {
                    refused.add(child);
                    continue;
                }
                File target = new File(into, name);
                if (names(child).length == 0) {
                    file(child, target);
                } else {
                    if (!target.mkdir()) throw new IOException("cannot make " + target);
                    folder(child, target);
                }
            }
        }

        String[] names(String path) throws IOException {
            String[] names = source.list(path);
            return names == null ? new String[0] : names;
        }

        void file(String path, File target) throws IOException {
            try (InputStream in = source.open(path); FileOutputStream out = new FileOutputStream(target)) {
                for (int n; (n = in.read(buffer)) > 0;) {
                    out.write(buffer, 0, n);
                    bytes += n;
                }
                out.getFD().sync();  // on disk before the rename says the folder is whole
            }
            files++;
        }
    }

    private static void removeAllBut(File parent, String keep) throws IOException {
        String[] names = parent.list();
        if (names == null) return;
        for (String name : names)
            if (!name.equals(keep)) removeTree(new File(parent, name));
    }

    private static void removeTree(File file) throws IOException {
        File[] children = file.listFiles();
        if (children != null)
            for (File child : children) removeTree(child);
        if (file.exists() && !file.delete()) throw new IOException("cannot remove " + file);
    }
}
