#!/usr/bin/env python3
"""Stores a JPEG file as the PictureData of a TImage in a window description.

  embed_picture.py ui/Tax_Unit.ui Image1 ui/logo.jpg

The picture is framed as the toolkit reads it (tools/picture_frame.py) and
written as upper-case hexadecimal text."""
import re
import sys

from picture_frame import frame

ui_path, control, jpeg_path = sys.argv[1:4]
framed = frame("TJPEGImage", open(jpeg_path, "rb").read())
text = open(ui_path, encoding="utf-8").read()
pattern = re.compile(
    r'(<widget class="TImage" name="%s">.*?<property name="PictureData"><string notr="true">)[^<]*(</string>)'
    % re.escape(control), re.S)
text, count = pattern.subn(lambda m: m.group(1) + framed.hex().upper() + m.group(2), text)
if count != 1:
    sys.exit("no PictureData of %s in %s" % (control, ui_path))
open(ui_path, "w", encoding="utf-8").write(text)
