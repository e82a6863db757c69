#!/usr/bin/env python3
"""The README's examples of using the law from a program, run as they stand:
the shell line against taxcalc, the C++ program built against the library of
the build tree, the Python one against its package. Each line a comment
promises after a print ("# 5200.00", "// tax 9000 fen") must be a line of
the output, and the shell example's shown answer the command's.

    readme_examples.py README TAXCALC LIBRARY-DIR INCLUDE-DIR PYTHON PYTHON-PACKAGE-DIR
"""
import os
import re
import subprocess
import sys
import tempfile

readme, taxcalc, library_dir, include_dir, python, package_dir = sys.argv[1:7]
with open(readme, encoding="utf-8") as f:
    text = f.read()
section = text.split("## Using the law from your program", 1)[1].split("\n## ", 1)[0]
blocks = {kind: code for kind, code in re.findall(r"```(\w+)\n(.*?)```", section, re.S)}
assert set(blocks) >= {"sh", "cpp", "python", "js"}, blocks.keys()


def promised(code, comment):
    """The outputs the comments after printing lines promise, in order."""
    return [m.group(2).strip() for m in re.finditer(r"^(.*(?:print\(|std::cout|console\.log).*)" + comment + r" (.+)$",
                                                    code, re.M)]


def check(name, output, promises):
    lines = output.splitlines()
    missing = [p for p in promises if p not in lines]
    if missing:
        sys.exit(f"{name}: the output lacks {missing}:\n{output}")
    print(f"{name}: {len(promises)} promised lines shown")


# The shell: "$ COMMAND" and the line after it.
command, shown = re.search(r"^\$ (.+)\n(.+)$", blocks["sh"], re.M).groups()
command = command.replace("taxcalc answer", taxcalc + " answer")
got = subprocess.run(["sh", "-c", command], capture_output=True, text=True, check=True).stdout.strip()
if got != shown.strip():
    sys.exit(f"sh: {got!r} is not the README's {shown!r}")
print("sh: the answer as shown")

with tempfile.TemporaryDirectory() as work:
    source = os.path.join(work, "example.cpp")
    with open(source, "w", encoding="utf-8") as f:
        f.write(blocks["cpp"])
    program = os.path.join(work, "example")
    subprocess.run(["c++", "-std=c++20", "-Wall", "-Wextra", "-Werror", "-I", include_dir, source,
                    "-L", library_dir, "-ltaxlaw", f"-Wl,-rpath,{library_dir}", "-o", program], check=True)
    output = subprocess.run([program], capture_output=True, text=True, check=True).stdout
    check("cpp", output, promised(blocks["cpp"], "//"))
    assert '"tax":"3390.00"' in output, output

    environment = dict(os.environ, PYTHONPATH=package_dir)
    output = subprocess.run([python, "-c", blocks["python"]], capture_output=True, text=True, check=True,
                            env=environment).stdout
    check("python", output, promised(blocks["python"], "#"))
