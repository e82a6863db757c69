// @chenglan/taxlaw: China's individual income tax by the law in force on a
// date, exact to the fen, in WebAssembly for browsers and node.
//
//   import { loadTaxLaw } from "@chenglan/taxlaw";
//   const law = await loadTaxLaw();
//   law.answer({ command: "pay", kind: "labour", amount: "30000.00", on: "2026-03-01" }).tax  // "5200.00"
//
// A request is an object naming its command (see index.d.ts); amounts are
// text ("30000.00") or whole numbers of yuan; a fraction given as a number
// (30000.5) is refused, since a binary number may already have lost a digit.
// The answer is an object whose amounts are text with two decimals; a
// request the law cannot answer gets {error: {class, message, field}}.
//
// The engine's WebAssembly module is the file taxlaw-core.wasm beside this
// one: a browser fetches it and compiles it as it streams in (served as
// application/wasm; from a server that sends another type it is compiled
// once it has come), node reads it from disk. A page that has the module
// already (compiled, or its bytes) gives it: loadTaxLaw({ module }).
import createTaxLawCore from "./taxlaw-core.js";

const moduleFile = "taxlaw-core.wasm";

async function compiledModule() {
  const address = new URL(moduleFile, import.meta.url);
  if (address.protocol === "file:" && typeof process === "object" && process.versions?.node) {
    const { readFile } = await import("node:fs/promises");
    return WebAssembly.compile(await readFile(address));
  }
  if (typeof WebAssembly.compileStreaming === "function") {
    try {
      return await WebAssembly.compileStreaming(fetch(address));
    } catch (reason) {
      // Not sent as application/wasm: compiled below from its bytes.
      console.warn(`${address}: not compiled while it streamed in (${reason}); compiled after`);
    }
  }
  const response = await fetch(address);
  if (!response.ok) throw new Error(`taxlaw: ${address} could not be loaded (${response.status})`);
  return WebAssembly.compile(await response.arrayBuffer());
}

// BigInt amounts are whole yuan, written as their digits.
function requestText(request) {
  if (typeof request === "string") return request;
  return JSON.stringify(request, (_, value) => (typeof value === "bigint" ? value.toString() : value));
}

// options.module: the engine's module, compiled (a WebAssembly.Module, or a
// promise of one) or as its bytes; by default the file beside this one.
export async function loadTaxLaw(options = {}) {
  const given = await options.module;
  const module = given === undefined ? await compiledModule()
    : given instanceof WebAssembly.Module ? given : await WebAssembly.compile(given);
  const core = await new Promise((resolve, reject) => {
    const instantiateWasm = (imports, receive) => {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module), reject);
      return {};
    };
    createTaxLawCore({ instantiateWasm }).then(resolve, reject);
  });
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  // The request's bytes go into one buffer of the module's memory, grown
  // when a request needs more; the answer is read where the module keeps
  // it. The views of the memory are made again only when it has grown
  // (which detaches the views made before: their length becomes 0).
  let buffer = 0;
  let capacity = 0;
  let memory = new Uint8Array(0);
  let requestView = memory;
  // In node a Buffer over the memory reads an answer without making a view
  // of it first (a third faster than a TextDecoder for an answer's size).
  const NodeBuffer = typeof Buffer === "function" && typeof Buffer.from === "function" ? Buffer : null;
  let memoryBuffer = null;
  const answerText = (start, length) => {
    if (NodeBuffer === null) return decoder.decode(memory.subarray(start, start + length));
    // Made again when the memory has grown, as the views are.
    if (memoryBuffer === null || memoryBuffer.length === 0) memoryBuffer = NodeBuffer.from(memory.buffer);
    return memoryBuffer.toString("utf8", start, start + length);
  };
  const ask = (text) => {
    const most = text.length * 3;  // UTF-8 takes at most three bytes a UTF-16 unit
    if (most > capacity || buffer === 0) {
      if (buffer !== 0) core._free(buffer);
      capacity = Math.max(most, 4096);
      buffer = core._malloc(capacity);
      if (buffer === 0) {
        capacity = 0;
        throw new RangeError("taxlaw: out of memory for the request");
      }
      memory = core.HEAPU8;
      requestView = memory.subarray(buffer, buffer + capacity);
    } else if (requestView.length === 0) {
      memory = core.HEAPU8;
      requestView = memory.subarray(buffer, buffer + capacity);
    }
    const { written } = encoder.encodeInto(text, requestView);
    const answer = core._taxlaw_answer(buffer, written);
    const length = core._taxlaw_answer_length();
    // The answer may have grown the memory.
    if (memory.length === 0) memory = core.HEAPU8;
    return answerText(answer, length);
  };
  return Object.freeze({
    version: core.UTF8ToString(core._taxlaw_version()),
    // The answer to a request object (or its JSON text), as an object.
    answer: (request) => JSON.parse(ask(requestText(request))),
    // The answer's JSON text, for a request's JSON text.
    answerJson: (json) => ask(String(json)),
  });
}
