#!/usr/bin/python3
"""The year window as a screen reader meets it: the real taxyear under Xvfb,
read through AT-SPI (the accessibility bus of a private D-Bus session), the
keys typed as a person types them.

Usage (from taxyear_atspi_test.sh): taxyear_atspi_test.py PROGRAM

Checks the window's and the lists' names, the figure an empty month cell
inherits, and that each result is announced once: a notification that
shows itself with the result's summary, spoken by screen readers when it
shows.
"""
import os
import queue
import subprocess
import sys
import threading
import time

import pyatspi

TITLE = "个人所得税全年预扣"
passed = failed = 0


def check(name, ok, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print("ok   " + name)
    else:
        failed += 1
        print("FAIL " + name + (": " + detail if detail else ""))


def until(deadline, find):
    """FIND's first answer other than None before DEADLINE (seconds)."""
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.05)
    return None


def window_of(program_pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        try:
            if app.get_process_id() != program_pid:
                continue
            for window in app:
                if window is not None and window.name == TITLE:
                    return window
        except Exception:  # an application going away while asked
            continue
    return None


def descendants(accessible, keep):
    found = []
    for child in accessible:
        if child is None:
            continue
        if keep(child):
            found.append(child)
        found.extend(descendants(child, keep))
    return found


def labelled_by(accessible):
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets() > 0:
            return relation.getTarget(0).name
    return None


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


# Every notification shown, as the screen reader hears it, in order. The
# listener runs in its own thread; the queue carries the words over.
shown = queue.Queue()


def on_showing(event):
    try:
        if event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            # The words as they are now, not as the client library kept
            # them from an earlier showing.
            event.source.clear_cache()
            shown.put(event.source.name)
    except Exception:
        pass


def main():
    program = sys.argv[1]
    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    threading.Thread(target=pyatspi.Registry.start, daemon=True).start()

    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LANGUAGE="zh_CN")
    process = subprocess.Popen([program], env=env, stderr=subprocess.DEVNULL)
    try:
        window = until(30, lambda: window_of(process.pid))
        check("the window is in the accessibility tree, named " + TITLE, window is not None)
        if window is None:
            return
        check("it is a frame", window.getRole() == pyatspi.ROLE_FRAME, window.getRoleName())
        # A list's name is its choice, as the toolkit has it on Linux; what
        # it chooses is its label, which screen readers read with it.
        boxes = descendants(window, lambda a: a.getRole() == pyatspi.ROLE_COMBO_BOX)
        labels = sorted(labelled_by(box) for box in boxes)
        check("the lists are labelled by what they choose", labels == sorted(["年度", "起始月份"]), repr(labels))

        ids = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + TITLE + "$"],
                             capture_output=True, text=True, timeout=30).stdout.split()
        xdotool("windowactivate", "--sync", ids[0])
        # The salary field has the focus at the start.
        xdotool("type", "--delay", "5", "30000")
        xdotool("key", "Return")
        first = until(20, lambda: shown.get_nowait() if not shown.empty() else None)
        check("Enter announces the year's result", first is not None and "全年预扣" in first, repr(first))

        tables = descendants(window, lambda a: a.getRole() == pyatspi.ROLE_TABLE and a.name == "每月不同")
        cell = None
        if tables:
            table = tables[0].queryTable()
            cell = table.getAccessibleAt(0, 0)
        check("an empty month cell is heard with the figure it inherits",
              cell is not None and cell.name == "30000", repr(cell.name if cell is not None else None))

        # A second result: its own announcement, and none between the two.
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "5", "40000")
        xdotool("key", "Return")
        second = until(20, lambda: shown.get_nowait() if not shown.empty() else None)
        check("the next result is announced with its own figures",
              second is not None and second != first and "全年预扣" in second, repr(second))
        check("each result once", shown.empty(), repr(list(shown.queue)))
    finally:
        process.terminate()
        process.wait(timeout=30)
        pyatspi.Registry.stop()


main()
print("%d passed, %d failed" % (passed, failed))
sys.exit(1 if failed else 0)
