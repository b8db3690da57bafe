// The build's check of the contract between libtowerdef.so and its Java side:
//  - every Java method the library calls (the JavaMethod table of jni/JavaMethods.h) is a
//    static method of the compiled classes with that very descriptor;
//  - every native method of the classes has its function exported by the library, and
//    every Java_org_towerdef_* function the library exports has its native method.
// (The natives' parameter types are checked by the compiler: the desktop build includes
// the headers javac generates from the classes.)
//
// Arguments: --table JavaMethods.h --classes DIR [--library libtowerdef.so --nm NM]
// The classes, and whatever they use, must be on the class path. Exits 1 naming every fault.
import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStreamReader;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.TreeSet;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;

public final class JniCheck {
    private static final Pattern ENTRY =
            Pattern.compile("JavaMethod\\s+(\\w+)\\s*\\{\\s*\"([^\"]+)\"\\s*,\\s*\"([^\"]+)\"\\s*,\\s*\"([^\"]+)\"\\s*\\}");
    private static final String PREFIX = "Java_org_towerdef_";
    private static final List<String> faults = new ArrayList<>();

    public static void main(String[] args) throws Exception {
        Map<String, String> opts = new HashMap<>();
        for (int i = 0; i + 1 < args.length; i += 2) opts.put(args[i], args[i + 1]);
        if (!opts.containsKey("--table") || !opts.containsKey("--classes")) {
            System.err.println("usage: JniCheck --table JavaMethods.h --classes DIR [--library SO --nm NM]");
            System.exit(2);
        }
        Path table = Paths.get(opts.get("--table"));
        List<Class<?>> classes = loadClasses(Paths.get(opts.get("--classes")));
        checkCalls(table, classes);
        if (opts.containsKey("--library")) checkNatives(classes, exportedSymbols(opts.get("--nm"), opts.get("--library")));
        for (String f : faults) System.err.println("JniCheck: " + f);
        if (!faults.isEmpty()) System.exit(1);
    }

    private static List<Class<?>> loadClasses(Path root) throws IOException, ClassNotFoundException {
        List<Class<?>> out = new ArrayList<>();
        try (Stream<Path> files = Files.walk(root)) {
            for (Path p : (Iterable<Path>) files.filter(f -> f.toString().endsWith(".class")).sorted()::iterator) {
                String rel = root.relativize(p).toString().replace(File.separatorChar, '.');
                out.add(Class.forName(rel.substring(0, rel.length() - ".class".length()), false,
                        JniCheck.class.getClassLoader()));
            }
        }
        return out;
    }

    private static void checkCalls(Path table, List<Class<?>> classes) throws IOException {
        String text = new String(Files.readAllBytes(table), StandardCharsets.UTF_8);
        Matcher m = ENTRY.matcher(text);
        int entries = 0;
        while (m.find()) {
            entries++;
            checkCall(m.group(1), m.group(2), m.group(3), m.group(4), classes);
        }
        if (entries == 0) faults.add(table + ": no JavaMethod entries found (has its form changed?)");
    }

    private static void checkCall(String entry, String className, String name, String descriptor, List<Class<?>> classes) {
        String where = entry + " (" + className + "." + name + descriptor + ")";
        Class<?> cls = null;
        for (Class<?> c : classes)
            if (c.getName().equals(className.replace('/', '.'))) cls = c;
        if (cls == null) {
            faults.add(where + ": no class " + className + " among the Java classes");
            return;
        }
        List<String> others = new ArrayList<>();
        for (Method method : cls.getDeclaredMethods()) {
            if (!method.getName().equals(name)) continue;
            String d = descriptor(method);
            if (d.equals(descriptor) && Modifier.isStatic(method.getModifiers())) return;
            others.add((Modifier.isStatic(method.getModifiers()) ? "static " : "") + name + d);
        }
        faults.add(where + ": no such static method; the Java side has " + (others.isEmpty() ? "none of that name" : others));
    }

    private static void checkNatives(List<Class<?>> classes, TreeSet<String> exported) {
        TreeSet<String> expected = new TreeSet<>();
        for (Class<?> c : classes)
            for (Method method : c.getDeclaredMethods())
                if (Modifier.isNative(method.getModifiers()))
                    expected.add("Java_" + mangle(c.getName().replace('.', '/')) + "_" + mangle(method.getName()));
        for (String symbol : expected)
            if (!exported.contains(symbol)) faults.add("native " + symbol + " is declared in Java but the library does not export it");
        for (String symbol : exported)
            if (symbol.startsWith(PREFIX) && !expected.contains(symbol))
                faults.add("the library exports " + symbol + ", which no Java native method declares");
    }

    private static TreeSet<String> exportedSymbols(String nm, String library) throws IOException, InterruptedException {
        Process p = new ProcessBuilder(nm, "-D", "--defined-only", library).redirectErrorStream(true).start();
        TreeSet<String> out = new TreeSet<>();
        List<String> lines = new ArrayList<>();
        try (BufferedReader r = new BufferedReader(new InputStreamReader(p.getInputStream(), StandardCharsets.UTF_8))) {
            for (String line; (line = r.readLine()) != null;) {
                lines.add(line);
                String[] parts = line.trim().split("\\s+");
                if (parts.length >= 3) out.add(parts[2]);
            }
        }
        if (p.waitFor() != 0) faults.add(nm + " could not read " + library + ": " + lines);
        return out;
    }

    // JNI's short names: '/' -> '_', '_' -> "_1", other than letters and digits -> "_0xxxx".
    static String mangle(String s) {
        StringBuilder b = new StringBuilder();
        for (char c : s.toCharArray()) {
            if (c == '/') b.append('_');
            else if (c == '_') b.append("_1");
            else if (c == ';') b.append("_2");
            else if (c == '[') b.append("_3");
            else if (c < 128 && Character.isLetterOrDigit(c)) b.append(c);
            else b.append(String.format("_0%04x", (int) c));
        }
        return b.toString();
    }

    static String descriptor(Method m) {
        StringBuilder b = new StringBuilder("(");
        for (Class<?> p : m.getParameterTypes()) b.append(descriptor(p));
        return b.append(')').append(descriptor(m.getReturnType())).toString();
    }

    static String descriptor(Class<?> c) {
        if (c.isArray()) return c.getName().replace('.', '/');
        if (!c.isPrimitive()) return "L" + c.getName().replace('.', '/') + ";";
        if (c == void.class) return "V";
        if (c == boolean.class) return "Z";
        if (c == byte.class) return "B";
        if (c == char.class) return "C";
        if (c == short.class) return "S";
        if (c == int.class) return "I";
        if (c == long.class) return "J";
        if (c == float.class) return "F";
        return "D";
    }
}
