#!/usr/bin/env python3
"""Stores a JPEG file as the PictureData of a TImage in a window description.

  embed_picture.py ui/Tax_Unit.ui Image1 ui/logo.jpg

The picture is framed as the toolkit reads it: one length byte, the class
name "TJPEGImage", a 32-bit little-endian byte count, the file; then written
as upper-case hexadecimal text."""
import re
import struct
import sys

ui_path, control, jpeg_path = sys.argv[1:4]
data = open(jpeg_path, "rb").read()
name = b"TJPEGImage"
framed = bytes([len(name)]) + name + struct.pack("<I", len(data)) + data
text = open(ui_path, encoding="utf-8").read()
pattern = re.compile(
    r'(<widget class="TImage" name="%s">.*?<property name="PictureData"><string notr="true">)[^<]*(</string>)'
    % re.escape(control), re.S)
text, count = pattern.subn(lambda m: m.group(1) + framed.hex().upper() + m.group(2), text)
if count != 1:
    sys.exit("no PictureData of %s in %s" % (control, ui_path))
open(ui_path, "w", encoding="utf-8").write(text)
