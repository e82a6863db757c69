#!/usr/bin/env python3
"""Makes the calculator's web page from the window description.

The page is the window: its caption, controls, texts, fonts, geometry, tab
order and picture are read from ui/Tax_Unit.ui, the file the desktop
program loads, so they live in one place. The look (web/page.css) and the
behaviour are put in around them: the views' ES modules (web/main.js and
what it imports), the calculator window's core (the Emscripten build's
tax-core.js and its WebAssembly module, tax-core.wasm) and the npm
package's module for today's law (web/npm/index.js and taxlaw-core.js),
bundled by esbuild into one module script.

  web/gen_page.py --ui ui/Tax_Unit.ui --core tax-core.js --law-core taxlaw-core.js --web web
                  --words messages/words.json --icons app/icons --fonts forms/fonts.json
                  --esbuild esbuild --out DIR

writes
  DIR/tax-calculator.html        one self-contained file that opens from disk
  DIR/site/index.html            the same page, installable: with a manifest,
  DIR/site/manifest.webmanifest  the program's icons and a service worker that
  DIR/site/sw.js                 keeps it for use offline; and the law's
  DIR/site/taxlaw-core.wasm      module, which the single file holds inside
                                 (the calculator's, small, is inside both)
  DIR/site/icon-*.png
  DIR/markup-only.html           the same markup without the core or any
                                 script: the baseline of bench/page.mjs
"""
import argparse
import base64
import hashlib
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from picture_frame import unframe  # noqa: E402

# What the page is, for search engines and link previews.
DESCRIPTION = ("个人所得税计算器：按 1994 年九级税率表计算每月个税的经典窗口，以及按现行税法逐月累计预扣、"
               "年终奖单独计税与并入综合所得的比较，精确到分，可离线使用。")
# The toolkit's font table (forms/fonts.json): the pixel size of a height
# left at zero, and for each typeface a description names, the faces a
# browser is likely to have for it. Read in main().
FONTS = {"default_pixels": None, "browser": {}}
# The edits' height follows their font, as on the desktop: the character
# cell (13 pixels for the form font) and three pixels of border and margin
# on each side.
CONTROL_ROLES = {"TEdit": "edit", "TButton": "button", "TLabel": "label", "TImage": "image", "TGroupBox": "group"}


def prop(widget, name):
    for p in widget.findall("property"):
        if p.get("name") == name:
            return p
    return None


def text_of(widget, name):
    p = prop(widget, name)
    if p is None:
        return None
    for child in p:
        return child.text or ""
    return None


def rect_of(widget):
    r = prop(widget, "geometry").find("rect")
    return {k: int(r.find(k).text) for k in ("x", "y", "width", "height")}


def font_style(widget, inherited):
    name = text_of(widget, "FontName")
    height = text_of(widget, "FontHeight")
    if name is None:
        return inherited, ""
    size = abs(int(height)) if height and int(height) != 0 else FONTS["default_pixels"]
    family = FONTS["browser"].get(name, "'%s'" % name)
    return (family, size), "font-family:%s;font-size:%dpx;" % (family, size)


def picture_data_uri(widget):
    """The picture as a data address, unframed as the toolkit reads it."""
    class_name, jpeg = unframe(bytes.fromhex(text_of(widget, "PictureData")))
    if class_name != "TJPEGImage":
        raise SystemExit("gen_page: %s is not a picture class the page knows" % class_name)
    return "data:image/jpeg;base64," + base64.b64encode(jpeg).decode("ascii")


def language_of(text):
    """ lang="en" for a text in English inside the Chinese page."""
    return ' lang="en"' if text and text.isascii() and re.search(r"[A-Za-z]{2}", text) else ""


def control_markup(widget, inherited_font, tab_order, default_button, bindings, row=None):
    """A control as HTML, placed as the description places it; row is its row
    in its group (controls at the same top share one), which the layout for
    narrow screens keeps."""
    cls = widget.get("class")
    name = widget.get("name")
    r = rect_of(widget)
    box = "left:%dpx;top:%dpx;width:%dpx;height:%dpx;" % (r["x"], r["y"], r["width"], r["height"])
    if row is not None:
        box += "--row:%d;" % row
    _, font = font_style(widget, inherited_font)
    style = box + font
    bound = ' data-onclick="%s"' % bindings[name] if name in bindings else ""
    if cls == "TImage":
        alt = text_of(widget, "accessibleName") or ""
        return '<div id="%s" class="image" style="%s"><img src="%s" alt="%s"></div>' % (
            name, style, picture_data_uri(widget), html.escape(alt))
    if cls == "TLabel":
        text = html.escape(text_of(widget, "text"))
        buddy = text_of(widget, "buddy")
        if buddy:
            centred = " centred" if text_of(widget, "Layout") == "tlCenter" else ""
            return '<label id="%s" class="label%s" for="%s" style="%s">%s</label>' % (
                name, centred, buddy, style, text)
        # A label without a fixed box grows with its text.
        return '<div id="%s" class="label auto" style="left:%dpx;top:%dpx;%s"%s>%s</div>' % (
            name, r["x"], r["y"], font, language_of(text_of(widget, "text")), text)
    if cls == "TEdit":
        # Amounts are typed here: phones offer their number pad.
        return ('<input id="%s" class="edit" type="text" inputmode="decimal" value="%s" style="%s" '
                'autocomplete="off" spellcheck="false"%s>') % (
            name, html.escape(text_of(widget, "text"), quote=True), style, bound)
    if cls == "TButton":
        is_default = text_of(widget, "Default") == "true"
        if is_default:
            default_button.append(name)
        return '<button id="%s" class="button%s" type="button" style="%s"%s>%s</button>' % (
            name, " default active" if is_default else "", style, bound, html.escape(text_of(widget, "text")))
    raise SystemExit("gen_page: no markup for %s" % cls)


def form_markup(ui_path):
    root = ET.parse(ui_path).getroot()
    form = root.find("widget")
    tab_order = [t.text for t in root.find("tabstops").findall("tabstop")]
    # The description's bindings: a control's click runs the named handler.
    bindings = {}
    for c in root.find("connections").findall("connection"):
        if c.find("signal").text == "clicked()":
            bindings[c.find("sender").text] = c.find("slot").text.replace("()", "")
    form_font, _ = font_style(form, None)
    r = rect_of(form)
    default_button = []
    parts = []
    for widget in form.findall("widget"):
        if widget.get("class") == "TGroupBox":
            g = rect_of(widget)
            caption = html.escape(text_of(widget, "title"))
            flat = " flat" if text_of(widget, "Ctl3D") == "false" else ""
            controls = widget.findall("widget")
            tops = sorted({rect_of(w)["y"] for w in controls})
            inner = "\n".join(control_markup(w, form_font, tab_order, default_button, bindings,
                                             tops.index(rect_of(w)["y"]) + 1)
                              for w in controls)
            parts.append(
                '<div id="%s" class="group%s" role="group" aria-labelledby="%sCaption" '
                'style="left:%dpx;top:%dpx;width:%dpx;height:%dpx;">\n'
                '<div class="frame"></div><span id="%sCaption" class="caption"%s>%s</span>\n%s\n</div>' % (
                    widget.get("name"), flat, widget.get("name"), g["x"], g["y"], g["width"], g["height"],
                    widget.get("name"), language_of(text_of(widget, "title")), caption, inner))
        else:
            parts.append(control_markup(widget, form_font, tab_order, default_button, bindings))
    title = text_of(form, "windowTitle")
    # The window's caption heads the view for those who browse by headings;
    # the window shows it in its title bar, the page in the tab.
    markup = ('<main id="%s" class="form" style="width:%dpx;height:%dpx;font-family:%s;font-size:%dpx;" '
              'data-tab-order="%s" data-default-button="%s">\n<h1 class="visually-hidden">%s</h1>\n%s\n</main>') % (
        form.get("name"), r["width"], r["height"], form_font[0], form_font[1], " ".join(tab_order),
        default_button[0] if default_button else "", html.escape(text_of(form, "windowTitle").strip()),
        "\n".join(parts))
    return title, markup


# The error box's stop sign, as the window's box shows it: a red disc with a
# white cross.
STOP_ICON = ('<svg class="icon" aria-hidden="true" viewBox="0 0 32 32" width="32" height="32">'
             '<circle cx="16" cy="16" r="15" fill="#d32f2f"/>'
             '<path d="M10.5 10.5l11 11m0-11l-11 11" stroke="#fff" stroke-width="3.5"/></svg>')


def error_box_markup():
    return ('<dialog id="ErrorBox" role="alertdialog" aria-modal="true" aria-labelledby="ErrorCaption" '
            'aria-describedby="ErrorText">\n'
            '<div id="ErrorCaption" class="caption-bar" lang="en"></div>\n'
            '<div class="message">%s<p id="ErrorText" lang="en"></p></div>\n'
            '<button id="ErrorOk" class="button default" type="button" lang="en">OK</button>\n'
            '</dialog>\n'
            '<output id="WindowStatus" class="visually-hidden" aria-live="polite"></output>\n'
            '<main id="Closed" hidden><h1>计算器已关闭。</h1>'
            '<p>重新加载本页可以再次打开；<a href="#year">全年预扣</a>仍可使用。</p></main>') % (
        STOP_ICON)


def script_tags(scripts):
    return "".join("<script>%s</script>\n" % s for s in scripts)


def data_block(block_id, module):
    """A WebAssembly module inside the page, as base64 in a data block."""
    return '<script type="application/octet-stream" id="%s">%s</script>\n' % (
        block_id, base64.b64encode(module).decode("ascii"))


def module_tag(script):
    return '<script type="module">%s</script>\n' % script


def year_words(path):
    """The views' catalogue of words as the page's modules import it, after
    checking that every phrase is in both languages. The year window's own
    part of the catalogue stays out of the page, and so do the law's words,
    which the engine has inside it."""
    words = json.load(open(path, encoding="utf-8"))
    window = words.pop("window")
    words.pop("law")
    for key, phrase in list(words["phrases"].items()) + list(window["phrases"].items()):
        if set(phrase) != {"zh-CN", "en"}:
            raise SystemExit("gen_page: %s: the phrase %s is not in zh-CN and en" % (path, key))
    for entry in window["elements"]:
        if not entry.get("object") or not entry.get("en") or ("property" in entry) == ("column" in entry):
            raise SystemExit("gen_page: %s: a window's element needs object, en, and property or column" % path)
    for entry in words["elements"]:
        if not entry.get("select") or not entry.get("en"):
            raise SystemExit("gen_page: %s: an element needs select and en" % path)
    return json.dumps(words, ensure_ascii=False)


# The modules the bundle is made of, beside the views' own: the generated
# cores, and the catalogue of words, at the names the modules import them by.
def bundle(args, words):
    """The page's behaviour as one ES module's text: web/main.js and every
    module it imports, in the order ES modules run."""
    with tempfile.TemporaryDirectory() as staging:
        for name in os.listdir(args.web):
            if name.endswith(".js"):
                shutil.copyfile(os.path.join(args.web, name), os.path.join(staging, name))
        shutil.copyfile(args.core, os.path.join(staging, "tax-core.js"))
        os.makedirs(os.path.join(staging, "npm"))
        shutil.copyfile(os.path.join(args.web, "npm", "index.js"), os.path.join(staging, "npm", "index.js"))
        shutil.copyfile(args.law_core, os.path.join(staging, "npm", "taxlaw-core.js"))
        with open(os.path.join(staging, "words.json"), "w", encoding="utf-8") as f:
            f.write(words)
        # Run where the modules are, so that the bundle names them by their
        # own names, the same on every build. The npm package's reading of
        # its module from disk in node is never reached in a browser.
        subprocess.run([args.esbuild, "main.js", "--bundle", "--format=esm", "--charset=utf8", "--external:node:*",
                        "--log-level=warning", "--outfile=bundle.js"], check=True, cwd=staging)
        return open(os.path.join(staging, "bundle.js"), encoding="utf-8").read()


def page(title, markup, css, scripts, head_extra=""):
    """The page: head_extra in its head, the behaviour's scripts at the end
    of its body."""
    # The views around the window: a way to each, and the year view.
    return ('<!DOCTYPE html>\n<html lang="zh-CN">\n<head>\n<meta charset="utf-8">\n'
            '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
            '<meta name="description" content="%s">\n'
            '<title>%s</title>\n%s<style>%s</style>\n</head>\n<body>\n%s\n%s\n%s</body>\n</html>\n') % (
        html.escape(DESCRIPTION, quote=True), html.escape(title), head_extra, css, markup, error_box_markup(),
        "".join(scripts))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ui", required=True)
    parser.add_argument("--core", required=True, help="the calculator's core's script, its module (.wasm) beside it")
    parser.add_argument("--law-core", required=True, help="the npm package's core, its module inside")
    parser.add_argument("--esbuild", required=True)
    parser.add_argument("--web", required=True)
    parser.add_argument("--words", required=True, help="the year's words in two languages")
    parser.add_argument("--icons", required=True)
    parser.add_argument("--fonts", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    fonts = json.load(open(args.fonts, encoding="utf-8"))
    FONTS["default_pixels"] = fonts["default_pixels"]
    FONTS["browser"] = {name: face["browser"] for face in fonts["faces"] for name in face["names"]}
    title, window_markup = form_markup(args.ui)
    # The year view and the way between the views, around the window.
    views = open(os.path.join(args.web, "year.html"), encoding="utf-8").read()
    if views.count("<!-- the window -->") != 1:
        raise SystemExit("gen_page: year.html must mark the window's place once")
    markup = views.replace("<!-- the window -->", window_markup)
    css = open(os.path.join(args.web, "page.css"), encoding="utf-8").read()
    behaviour = bundle(args, year_words(args.words))
    # The WebAssembly modules: the calculator's, and the law's, whose file
    # keeps the name the npm package fetches it by.
    core_module = open(os.path.splitext(args.core)[0] + ".wasm", "rb").read()
    law_file = os.path.basename(os.path.splitext(args.law_core)[0] + ".wasm")
    law_module = open(os.path.splitext(args.law_core)[0] + ".wasm", "rb").read()
    # A script must not close its own tag early.
    if re.search(r"</script", behaviour, re.IGNORECASE):
        raise SystemExit("gen_page: the bundle holds </script")

    os.makedirs(os.path.join(args.out, "site"), exist_ok=True)
    # The page from disk carries the modules in its head, as data blocks
    # (start.js names them), which the browser does not run (base64 holds
    # no "<").
    single_head = data_block("CoreModule", core_module) + data_block("LawModule", law_module)
    with open(os.path.join(args.out, "tax-calculator.html"), "w", encoding="utf-8") as f:
        f.write(page(title, markup, css, [module_tag(behaviour)], single_head))
    with open(os.path.join(args.out, "markup-only.html"), "w", encoding="utf-8") as f:
        f.write(page(title, markup, css, []))

    # The installable page: the same, with a manifest and a service worker.
    icons = []
    for name in sorted(os.listdir(args.icons)):
        m = re.fullmatch(r"MAINICON-(\d+)\.png", name)
        if m:
            size = m.group(1)
            shutil.copyfile(os.path.join(args.icons, name), os.path.join(args.out, "site", "icon-%s.png" % size))
            icons.append({"src": "icon-%s.png" % size, "sizes": "%sx%s" % (size, size), "type": "image/png"})
    # The icon for masks (a circle, a rounded square): the drawing inside
    # the middle 80 % of a square of the page's colour.
    shutil.copyfile(os.path.join(args.icons, "MAINICON-maskable-512.png"),
                    os.path.join(args.out, "site", "icon-maskable-512.png"))
    icons.append({"src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"})
    manifest = {"id": "./", "name": title.strip(), "short_name": "个税计算器", "description": DESCRIPTION,
                "start_url": ".", "scope": ".", "display": "standalone", "background_color": "#efefef",
                "theme_color": "#efefef", "icons": icons, "lang": "zh-CN"}
    head = ('<link rel="manifest" href="manifest.webmanifest">\n'
            '<meta name="theme-color" content="#efefef">\n'
            '<link rel="icon" href="icon-48.png">\n')
    # Served from a host, the page puts in its service worker for offline use.
    # It fetches the whole site to cache it, after the page has loaded, so
    # as not to compete with the page's own start.
    register = ("if ('serviceWorker' in navigator && location.protocol !== 'file:') "
                "window.addEventListener('load', () => navigator.serviceWorker.register('sw.js'));")
    # On the site the calculator's module, small, is in the page as it is in
    # the one from disk: the window answers at its first paint without
    # waiting for a file. The law's is a file of its own, which the browser
    # compiles while it downloads; asked for as soon as the page's first
    # bytes come, before the page's thread reads them.
    with open(os.path.join(args.out, "site", law_file), "wb") as f:
        f.write(law_module)
    preload = '<link rel="preload" href="%s" as="fetch" type="application/wasm" crossorigin>\n' % law_file
    index = page(title, markup, css, [module_tag(behaviour), script_tags([register])],
                 preload + head + data_block("CoreModule", core_module))
    files = {"index.html": index, "manifest.webmanifest": json.dumps(manifest, ensure_ascii=False, indent=1)}
    for name, text in files.items():
        with open(os.path.join(args.out, "site", name), "w", encoding="utf-8") as f:
            f.write(text)
    # The service worker's cache is named by the content it keeps, so that a
    # new build replaces the old one.
    # The page once, as "./": the worker answers every page address with it.
    kept = ["./", "manifest.webmanifest", law_file] + [i["src"] for i in icons]
    contents = "".join(files.values()).encode("utf-8") + law_module
    digest = hashlib.sha256(contents).hexdigest()[:16]
    worker = open(os.path.join(args.web, "sw.js"), encoding="utf-8").read()
    worker = worker.replace("@CACHE_NAME@", "tax-calculator-" + digest).replace("@FILES@", json.dumps(kept))
    with open(os.path.join(args.out, "site", "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)


if __name__ == "__main__":
    main()
