"""How a signal ends the simulator when no recorder stands in its way: the process's own
default, or a sanitizer's handler (which reports and exits 1) in a sanitizer tree. The
recorder hands every fatal signal on to what handled it before, so a recorded run must end
the same way."""
import os
import subprocess


def ends_by(sim, resources, sig):
    child = subprocess.Popen([sim, "--resources", resources, "-"], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    child.stdin.write("size 800 480\nrun 2\ndump\nrun 86400\n")  # the longest run a line may ask
    child.stdin.close()
    child.stdout.readline()  # the dump: the game is running
    os.kill(child.pid, sig)
    child.wait(timeout=60)
    child.stdout.close()
    return child.returncode
