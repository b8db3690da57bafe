// Start-up cost of the game's files on a device, two ways side by side in one run:
//  - unpack: the shipped AssetUnpacker copying every file out of a zip laid out as the app
//    package is (images and sounds stored, text deflated) on the first start, and the
//    version check alone on every later start;
//  - in place: the same files read straight out of the zip, as the asset manager would
//    serve them, against reading them from the unpacked folder.
// Arguments: the resource root, a scratch folder, rounds. Prints the fastest and the median.
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.Enumeration;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Random;
import java.util.TreeMap;
import java.util.TreeSet;
import java.util.stream.Stream;
import java.util.zip.CRC32;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import java.util.zip.ZipOutputStream;

import org.towerdef.AssetUnpacker;

public final class UnpackBench {
    // What the app packager stores uncompressed (it deflates everything else).
    private static final List<String> STORED = Arrays.asList(".png", ".mp3", ".ogg", ".jpg");

    public static void main(String[] args) throws Exception {
        Path resources = Paths.get(args[0]);
        Path scratch = Paths.get(args[1]);
        int rounds = Integer.parseInt(args[2]);
        File zip = scratch.resolve("package.zip").toFile();
        long[] sizes = writePackage(resources, zip);
        System.out.printf("package: %d files, %d bytes unpacked, %d bytes in the zip%n", sizes[0], sizes[1], zip.length());

        Map<String, List<Double>> ms = new LinkedHashMap<>();
        for (String k : new String[] {"first start: unpack", "later start: version check", "read all: unpacked files",
                                      "read all: in place from the zip"})
            ms.put(k, new ArrayList<>());
        Random random = new Random(1);
        byte[] buffer = new byte[64 * 1024];
        try (ZipFile z = new ZipFile(zip)) {
            ZipSource source = new ZipSource(z);
            for (int r = 0; r < rounds; r++) {
                File parent = scratch.resolve("files" + r).toFile();
                long t0 = System.nanoTime();
                AssetUnpacker.Result result = AssetUnpacker.unpack(source, parent, "1-1");
                long t1 = System.nanoTime();
                AssetUnpacker.unpack(source, parent, "1-1");
                long t2 = System.nanoTime();
                ms.get("first start: unpack").add((t1 - t0) / 1e6);
                ms.get("later start: version check").add((t2 - t1) / 1e6);
                // The two reads in random order, so that a warm cache favours neither.
                boolean zipFirst = random.nextBoolean();
                for (int k = 0; k < 2; k++) {
                    boolean fromZip = (k == 0) == zipFirst;
                    long s = System.nanoTime();
                    long n = fromZip ? readZip(z, buffer) : readFolder(result.root.toPath(), buffer);
                    double took = (System.nanoTime() - s) / 1e6;
                    if (n != sizes[1]) throw new IOException("read " + n + " bytes, want " + sizes[1]);
                    ms.get(fromZip ? "read all: in place from the zip" : "read all: unpacked files").add(took);
                }
            }
        }
        for (Map.Entry<String, List<Double>> e : ms.entrySet()) {
            List<Double> v = new ArrayList<>(e.getValue());
            Collections.sort(v);
            System.out.printf("%-34s fastest %8.2f ms  median %8.2f ms%n", e.getKey(), v.get(0), v.get(v.size() / 2));
        }
        System.out.printf("over %d rounds%n", rounds);
    }

    private static long[] writePackage(Path resources, File zip) throws IOException {
        long files = 0, bytes = 0;
        try (ZipOutputStream out = new ZipOutputStream(new FileOutputStream(zip)); Stream<Path> paths = Files.walk(resources)) {
            for (Path p : (Iterable<Path>) paths.filter(Files::isRegularFile).sorted()::iterator) {
                byte[] data = Files.readAllBytes(p);
                ZipEntry entry = new ZipEntry(resources.relativize(p).toString());
                String name = entry.getName();
                if (STORED.stream().anyMatch(name::endsWith)) {
                    CRC32 crc = new CRC32();
                    crc.update(data);
                    entry.setMethod(ZipEntry.STORED);
                    entry.setSize(data.length);
                    entry.setCrc(crc.getValue());
                }
                out.putNextEntry(entry);
                out.write(data);
                out.closeEntry();
                files++;
                bytes += data.length;
            }
        }
        return new long[] {files, bytes};
    }

    private static long readZip(ZipFile z, byte[] buffer) throws IOException {
        long n = 0;
        for (Enumeration<? extends ZipEntry> e = z.entries(); e.hasMoreElements();) {
            try (InputStream in = z.getInputStream(e.nextElement())) {
                for (int k; (k = in.read(buffer)) > 0;) n += k;
            }
        }
        return n;
    }

    private static long readFolder(Path root, byte[] buffer) throws IOException {
        long n = 0;
        try (Stream<Path> paths = Files.walk(root)) {
            for (Path p : (Iterable<Path>) paths.filter(Files::isRegularFile)::iterator)
                try (InputStream in = new FileInputStream(p.toFile())) {
                    for (int k; (k = in.read(buffer)) > 0;) n += k;
                }
        }
        return n;
    }

    // The zip's folders as the asset manager lists them.
    static final class ZipSource implements AssetUnpacker.Source {
        final ZipFile zip;
        final Map<String, TreeSet<String>> folders = new TreeMap<>();

        ZipSource(ZipFile zip) {
            this.zip = zip;
            for (Enumeration<? extends ZipEntry> e = zip.entries(); e.hasMoreElements();) {
                String[] parts = e.nextElement().getName().split("/");
                String folder = "";
                for (String part : parts) {
                    folders.computeIfAbsent(folder, k -> new TreeSet<>()).add(part);
                    folder = folder.isEmpty() ? part : folder + "/" + part;
                }
            }
        }

        @Override
        public String[] list(String folder) {
            TreeSet<String> names = folders.get(folder);
            return names == null ? new String[0] : names.toArray(new String[0]);
        }

        @Override
        public InputStream open(String path) throws IOException {
            ZipEntry entry = zip.getEntry(path);
            if (entry == null) throw new IOException("no entry " + path);
            return zip.getInputStream(entry);
        }
    }
}
