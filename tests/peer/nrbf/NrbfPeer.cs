// The reference peer of the nrbf tests: Mono's BinaryFormatter writing and reading streams of
// known shapes. Usage:
//   mono NrbfPeer.exe write DIR          writes every shape to DIR/<shape>.bin
//   mono NrbfPeer.exe read SHAPE FILE    reads FILE and compares it with the shape's value
//   mono NrbfPeer.exe shapes             lists the shape names
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

[assembly: AssemblyVersion("1.0.0.0")]

namespace Peer {

public enum Color { Red, Green = 5, Blue = -2 }

[Serializable] public struct Point { public int x; public int y; }

[Serializable] public class Prims {
    public bool b = true;
    public byte u8 = 200;
    public char c = '\u00e9';
    public decimal m = 12.5m;
    public double d = -1.25;
    public short i16 = -300;
    public int i32 = -70000;
    public long i64 = -5000000000L;
    public sbyte i8 = -5;
    public float f = 3.5f;
    public TimeSpan ts = TimeSpan.FromTicks(1234567);
    public DateTime dt = new DateTime(636000000000000000L, DateTimeKind.Utc);
    public ushort u16 = 65000;
    public uint u32 = 4000000000;
    public ulong u64 = 18000000000000000000UL;
    public string s = "h\u00e9llo";
    public string empty = "";
    public string none = null;
}

[Serializable] public class Inner { public int x; public string name; }

[Serializable] public class Outer {
    public Inner a;
    public Inner b;
    public Inner shared1;
    public Inner shared2;
    public Point p;
    public Color color;
    public string s1;
    public string s2;
    public Inner nothing;
}

[Serializable] public class Link { public int v; public Link next; }

[Serializable] public class Lists {
    public List<int> ints = new List<int>();
    public List<string> strs = new List<string>();
    public List<Inner> inners = new List<Inner>();
    public List<int> empty = new List<int>();
    public List<int> empty2 = new List<int>();
    public List<Color> colors = new List<Color>();
    public List<Point> points = new List<Point>();
    public List<int> missing = null;
}

[Serializable] public class Dicts {
    public Dictionary<int, int> ii = new Dictionary<int, int>();
    public Dictionary<string, int> si = new Dictionary<string, int>();
    public Dictionary<Color, int> ei = new Dictionary<Color, int>();
    public Dictionary<int, int> fresh = new Dictionary<int, int>();
    public Dictionary<int, int> cleared = new Dictionary<int, int>();
}

[Serializable] public class Arrays {
    public object[] objs;
    public string[] strs;
    public Inner[] inners;
    public int[] ints;
    public byte[] bytes;
    public double[] doubles;
    public int[] none;
}

public static class Program {
    static Inner MakeInner(int x, string name) { var i = new Inner(); i.x = x; i.name = name; return i; }

    public static object Make(string shape) {
        switch (shape) {
        case "prims": return new Prims();
        case "outer": {
            var o = new Outer();
            o.a = MakeInner(1, "one");
            o.b = MakeInner(2, null);
            o.shared1 = MakeInner(3, "three");
            o.shared2 = o.shared1;
            o.p.x = 7; o.p.y = -8;
            o.color = Color.Blue;
            o.s1 = "same";
            o.s2 = o.s1;
            return o;
        }
        case "cycle": {
            var a = new Link(); var b = new Link();
            a.v = 1; b.v = 2; a.next = b; b.next = a;
            return a;
        }
        case "lists": {
            var l = new Lists();
            for (int i = 1; i <= 5; ++i) l.ints.Add(i * 10);
            l.strs.Add("a"); l.strs.Add(null); l.strs.Add("c");
            l.inners.Add(MakeInner(4, "four")); l.inners.Add(MakeInner(5, "five"));
            l.colors.Add(Color.Green); l.colors.Add(Color.Red); l.colors.Add(Color.Blue);
            var p = new Point(); p.x = 1; p.y = 2; l.points.Add(p);
            return l;
        }
        case "dicts": {
            var d = new Dicts();
            for (int i = 0; i < 5; ++i) d.ii.Add(i * 3, i);
            d.si.Add("alpha", 1); d.si.Add("beta", 2);
            d.ei.Add(Color.Blue, 10); d.ei.Add(Color.Red, 20); d.ei.Add(Color.Green, 30);
            d.cleared.Add(1, 1); d.cleared.Clear();
            return d;
        }
        case "arrays": {
            var a = new Arrays();
            var objs = new List<object>();
            objs.Add(42); objs.Add(null); objs.Add("x"); objs.Add(null); objs.Add(null); objs.Add(null);
            for (int i = 0; i < 300; ++i) objs.Add(null);
            objs.Add(MakeInner(6, "six")); objs.Add(2.5); objs.Add(Color.Green);
            a.objs = objs.ToArray();
            a.strs = new string[] { "a", null, "a", "b", null, null };
            a.inners = new Inner[] { null, MakeInner(7, "seven"), null, null };
            a.ints = new int[] { 1, -2, 3 };
            a.bytes = new byte[] { 0, 255, 7 };
            a.doubles = new double[0];
            return a;
        }
        case "rootlist": {
            var l = new List<Inner>();
            for (int i = 0; i < 3; ++i) l.Add(MakeInner(i, "n" + i));
            return l;
        }
        }
        throw new ArgumentException("unknown shape " + shape);
    }

    public static readonly string[] Shapes = { "prims", "outer", "cycle", "lists", "dicts", "arrays", "rootlist" };

    // Deep comparison of two object graphs, sharing included (a shared object on one side must be
    // shared the same way on the other). Returns null when equal, else the path of the difference.
    static string Diff(object a, object b, string path, Dictionary<object, object> seen) {
        if (a == null || b == null) return (a == null && b == null) ? null : path + ": null vs non-null";
        if (a.GetType() != b.GetType()) return path + ": type " + a.GetType() + " vs " + b.GetType();
        var t = a.GetType();
        if (t.IsPrimitive || t.IsEnum || a is string || a is decimal || a is DateTime || a is TimeSpan) {
            if (a is DateTime && ((DateTime)a).Kind != ((DateTime)b).Kind) return path + ": DateTime kind";
            return a.Equals(b) ? null : path + ": " + a + " vs " + b;
        }
        if (!t.IsValueType) {
            object prev;
            if (seen.TryGetValue(a, out prev)) return ReferenceEquals(prev, b) ? null : path + ": sharing differs";
            seen[a] = b;
        }
        if (a is Array) {
            var x = (Array)a; var y = (Array)b;
            if (x.Length != y.Length) return path + ": length " + x.Length + " vs " + y.Length;
            for (int i = 0; i < x.Length; ++i) {
                var d = Diff(x.GetValue(i), y.GetValue(i), path + "[" + i + "]", seen);
                if (d != null) return d;
            }
            return null;
        }
        if (a is IDictionary) {
            var x = (IDictionary)a; var y = (IDictionary)b;
            if (x.Count != y.Count) return path + ": count " + x.Count + " vs " + y.Count;
            var ex = x.GetEnumerator(); var ey = y.GetEnumerator();
            int i = 0;
            while (ex.MoveNext() && ey.MoveNext()) {
                var d = Diff(ex.Key, ey.Key, path + ".key" + i, seen) ?? Diff(ex.Value, ey.Value, path + ".value" + i, seen);
                if (d != null) return d;
                ++i;
            }
            return null;
        }
        if (a is IList) {
            var x = (IList)a; var y = (IList)b;
            if (x.Count != y.Count) return path + ": count " + x.Count + " vs " + y.Count;
            for (int i = 0; i < x.Count; ++i) {
                var d = Diff(x[i], y[i], path + "[" + i + "]", seen);
                if (d != null) return d;
            }
            return null;
        }
        foreach (var f in t.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic)) {
            var d = Diff(f.GetValue(a), f.GetValue(b), path + "." + f.Name, seen);
            if (d != null) return d;
        }
        return null;
    }

    public static int Main(string[] args) {
        var bf = new BinaryFormatter();
        if (args.Length == 2 && args[0] == "write") {
            foreach (var s in Shapes) {
                using (var f = File.Create(Path.Combine(args[1], s + ".bin"))) bf.Serialize(f, Make(s));
            }
            return 0;
        }
        if (args.Length == 1 && args[0] == "shapes") {
            foreach (var s in Shapes) Console.WriteLine(s);
            return 0;
        }
        if (args.Length == 3 && args[0] == "read") {
            object got;
            try {
                using (var f = File.OpenRead(args[2])) got = bf.Deserialize(f);
            } catch (Exception e) {
                Console.WriteLine(args[1] + ": Mono could not read " + args[2] + ": " + e.Message);
                return 1;
            }
            var d = Diff(Make(args[1]), got, args[1], new Dictionary<object, object>(new RefEq()));
            if (d != null) { Console.WriteLine("differs at " + d); return 1; }
            Console.WriteLine(args[1] + ": ok");
            return 0;
        }
        Console.Error.WriteLine("usage: NrbfPeer write DIR | read SHAPE FILE | shapes");
        return 2;
    }
}

class RefEq : IEqualityComparer<object> {
    public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
    public int GetHashCode(object o) { return System.Runtime.CompilerServices.RuntimeHelpers.GetHashCode(o); }
}

}
