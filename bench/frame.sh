#!/bin/bash
# Times one engine frame with 1,000 and 10,000 animated sprites, for one or more builds of
# bench_frame side by side: rounds alternate between the binaries so that load elsewhere on
# the machine falls on all of them alike, and within a run the 1k and 10k repetitions come
# in random order so that the ratio compares like with like. Prints, per binary, the
# fastest and the median frame of all repetitions and the 10k / 1k ratio of each.
#
#   bench/frame.sh [-r ROUNDS] [BIN ...]     (default: build/release/bench/bench_frame)
set -euo pipefail

rounds=5
if [[ "${1:-}" == "-r" ]]; then rounds=$2; shift 2; fi
bins=("$@")
[[ ${#bins[@]} -gt 0 ]] || bins=(build/release/bench/bench_frame)

out=$(mktemp)
trap 'rm -f "$out"' EXIT
for ((r = 0; r < rounds; ++r)); do
    for i in "${!bins[@]}"; do
        "${bins[$i]}" --benchmark_filter='^BM_Frame/' --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true --benchmark_format=csv 2>/dev/null |
            awk -F, -v b="$i" '/^"BM_Frame\/[0-9]+",/ { gsub(/"|BM_Frame\//, "", $1); print b, $1, $3 }' >>"$out"
    done
done

python3 - "$out" "${bins[@]}" <<'EOF'
import collections, statistics, sys
times = collections.defaultdict(list)
for line in open(sys.argv[1]):
    b, n, t = line.split()
    times[(int(b), int(n))].append(float(t))
for b, name in enumerate(sys.argv[2:]):
    small, large = times[(b, 1000)], times[(b, 10000)]
    lo = (min(small), min(large))
    mid = (statistics.median(small), statistics.median(large))
    print(f"{name}\n  1k  fastest {lo[0]:7.1f} us  median {mid[0]:7.1f} us\n"
          f"  10k fastest {lo[1]:7.1f} us  median {mid[1]:7.1f} us\n"
          f"  10k / 1k    {lo[1] / lo[0]:5.2f} (fastest)  {mid[1] / mid[0]:5.2f} (median)"
          f"   over {len(small)} repetitions")
EOF
