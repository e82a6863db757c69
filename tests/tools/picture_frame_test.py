"""The page's generator reads the window description's picture as the form
toolkit does: both readers take the frames of tests/forms/picture_frames.json
alike (the toolkit's side is in tests/forms/forms_test.cpp)."""
import json
import sys
from pathlib import Path

root = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(root / "tools"))
from picture_frame import unframe  # noqa: E402

failed = 0
for case in json.loads((root / "tests/forms/picture_frames.json").read_text(encoding="utf-8"))["frames"]:
    try:
        unframe(bytes.fromhex(case["frame"]))
        accepted = True
    except ValueError:
        accepted = False
    if accepted != case["accepted"]:
        failed += 1
        print(f"picture_frame: {case['case']}: {'accepted' if accepted else 'refused'}", file=sys.stderr)
sys.exit(1 if failed else 0)
