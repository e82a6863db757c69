#!/usr/bin/env python3
"""TypeScript declarations of the npm package, made from the engine's JSON
Schemas of requests and answers (schedules/schema/):

    gen_typescript.py REQUESTS.schema.json ANSWERS.schema.json OUT.d.ts
"""
import json
import sys


def type_name(command):
    return "".join(part.capitalize() for part in command.replace("_", "-").split("-"))


def ts_type(schema, defs):
    if "$ref" in schema:
        name = schema["$ref"].rsplit("/", 1)[-1]
        return {"amount": "Amount", "date": "string", "month": "string", "answer_amount": "string",
                "answer_date": "string"}.get(name, name)
    if "const" in schema:
        return json.dumps(schema["const"])
    if "enum" in schema:
        return " | ".join(json.dumps(value) for value in schema["enum"])
    if "oneOf" in schema:
        return " | ".join(sorted({ts_type(one, defs) for one in schema["oneOf"]}))
    kind = schema.get("type")
    if kind == "array":
        return f"Array<{ts_type(schema.get('items', {}), defs)}>" if "items" in schema else "Array<Record<string, string>>"
    if kind == "object":
        if "properties" in schema:
            return "{ " + " ".join(member(name, one, name in schema.get("required", []), defs)
                                   for name, one in schema["properties"].items()) + " }"
        return "Record<string, unknown>"
    return {"string": "string", "integer": "number", "boolean": "boolean", "null": "null"}.get(kind, "unknown")


def member(name, schema, required, defs):
    optional = "" if required else "?"
    return f"{name}{optional}: {ts_type(schema, defs)};"


def comment(text, indent=""):
    return f"{indent}/** {text} */\n" if text else ""


def main(requests_path, answers_path, out_path):
    with open(requests_path, encoding="utf-8") as f:
        requests = json.load(f)
    with open(answers_path, encoding="utf-8") as f:
        answers = json.load(f)
    out = ["// Made by tools/gen_typescript.py from the engine's JSON Schemas: do not edit.\n\n",
           "/** An amount in yuan: text with at most two decimals (\"30000.00\"), or whole yuan. */\n",
           "export type Amount = string | number | bigint;\n\n",
           "/** A request the law cannot answer. */\n",
           "export interface ErrorAnswer {\n  error: { class: string; message: string; field?: string; line?: number };\n}\n\n"]
    commands = []
    for one in requests["oneOf"]:
        command = one["properties"]["command"]["const"]
        commands.append(command)
        out.append(comment(one.get("description", "")))
        out.append(f"export interface {type_name(command)}Request {{\n")
        for name, schema in one["properties"].items():
            out.append(comment(schema.get("description", ""), "  "))
            out.append(f"  {member(name, schema, name in one['required'], requests['$defs'])}\n")
        out.append("}\n\n")
    for command in commands:
        schema = answers["$defs"][command]
        out.append(f"export interface {type_name(command)}Answer {{\n")
        for name, field in schema["properties"].items():
            description = field.get("description", "")
            optional = "(only there)" in description
            out.append(comment(description, "  "))
            out.append(f"  {name}{'?' if optional else ''}: {ts_type(field, answers['$defs'])};\n")
        out.append("}\n\n")
    out.append("export type Request = " + " | ".join(f"{type_name(c)}Request" for c in commands) + ";\n\n")
    out.append("/** The answer's type by the request's command. */\nexport type AnswerOf<R extends Request> =\n")
    for command in commands:
        out.append(f"  R extends {type_name(command)}Request ? {type_name(command)}Answer :\n")
    out.append("  never;\n\n")
    out.append("export interface TaxLaw {\n  readonly version: string;\n"
               "  /** The answer to a request, or the error object. */\n"
               "  answer<R extends Request>(request: R): AnswerOf<R> | ErrorAnswer;\n"
               "  /** The answer's JSON text for a request's JSON text. */\n"
               "  answerJson(json: string): string;\n}\n\n"
               "export interface LoadOptions {\n"
               "  /** The engine's module, compiled or as its bytes; by default taxlaw-core.wasm beside index.js. */\n"
               "  module?: WebAssembly.Module | ArrayBuffer | ArrayBufferView | Promise<WebAssembly.Module>;\n}\n\n"
               "/** Instantiates the engine's WebAssembly module (compiling it unless given) and gives the law. */\n"
               "export function loadTaxLaw(options?: LoadOptions): Promise<TaxLaw>;\n")
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main(*sys.argv[1:4])
