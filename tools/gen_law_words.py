#!/usr/bin/env python3
"""Makes the law's words for the C++ answers from the one catalogue of
words, messages/words.json: its part "law", each entry's English and
Chinese, as constants named by their keys ("line.too_few_fields" ->
kLineTooFewFields) that answers/law_messages.cpp includes.

  tools/gen_law_words.py --words messages/words.json --out law_words.inc
"""
import argparse
import json
import re


def constant(key):
    if not re.fullmatch(r"[a-z]+(?:[._][a-z0-9]+)*", key):
        raise SystemExit("gen_law_words: '%s' is not a key of lower-case words joined by '.' or '_'" % key)
    return "k" + "".join(part.capitalize() for part in re.split(r"[._]", key))


def literal(text):
    # Plain UTF-8 inside the quotes; a control character has no place in a
    # message.
    if any(ord(c) < 0x20 for c in text):
        raise SystemExit("gen_law_words: a control character in %r" % text)
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--words", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    law = json.load(open(args.words, encoding="utf-8"))["law"]
    lines = ["// The words of the law's problems in English and Chinese, made from",
             "// messages/words.json (its part \"law\") by tools/gen_law_words.py.", ""]
    for key, words in law.items():
        if set(words) != {"en", "zh-CN"}:
            raise SystemExit("gen_law_words: %s: the words of %s are not in en and zh-CN" % (args.words, key))
        lines.append("constexpr Words %s{%s, %s};" % (constant(key), literal(words["en"]), literal(words["zh-CN"])))
    with open(args.out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
