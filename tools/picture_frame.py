"""The framing of a picture in a window description's PictureData, as the
form toolkit reads it (forms/picture.cpp): one length byte, the picture's
class name, a 32-bit little-endian byte count, then the picture's bytes. The
description holds it as upper-case hexadecimal text."""
import struct


def frame(class_name, data):
    name = class_name.encode("ascii")
    return bytes([len(name)]) + name + struct.pack("<I", len(data)) + data


def unframe(framed):
    """The class name and the picture's bytes; ValueError unless the frame
    holds exactly the bytes it counts, as the toolkit's reader requires."""
    if not framed:
        raise ValueError("the picture's frame is empty")
    name_length = framed[0]
    start = 5 + name_length
    if len(framed) < start:
        raise ValueError("the picture's frame is cut short")
    class_name = framed[1:1 + name_length].decode("ascii")
    (count,) = struct.unpack("<I", framed[1 + name_length:start])
    if len(framed) != start + count:
        raise ValueError("the picture does not hold the bytes its frame counts")
    return class_name, framed[start:start + count]
