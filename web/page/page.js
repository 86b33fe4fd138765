// The page: one editor, Encrypt, Encrypt Strongly, Decrypt and Copy, with the program's prompts
// and messages. The engine (WebAssembly) runs here for everything quick; the strong method's
// key derivation runs in a worker made from the page's own scripts, behind a progress box
// whose Escape or Cancel ends the worker and starts a new one; a worker is ended as well once
// it has answered, so that the derivation's memory goes back.
"use strict";
(() => {
  const $ = (id) => document.getElementById(id);
  const editor = $("text");
  const commands = [$("encrypt"), $("encrypt-strongly"), $("decrypt")];
  let engine = null;
  let msg = null;
  let busy = false;

  // --- The engine's bytes and text -------------------------------------------------------

  function wasmBytes() {
    const binary = atob($("engine-wasm").textContent.replace(/\s+/g, ""));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // A surrogate without its partner, which a paste can bring into the text area: as in the
  // window, it stands for one "?" in the text's bytes (and so in its size and its block).
  const loneSurrogate = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

  // Every line break of a text CR LF, as the engine and the window break lines (a text area
  // gives LF).
  const crlfBreaks = (text) => text.replace(/\r\n|\r|\n/g, "\r\n");

  // The text as the engine takes it: CR LF breaks, each lone surrogate "?".
  const engineText = (text) => crlfBreaks(text).replace(loneSurrogate, "?");
  const editorText = () => engineText(editor.value);

  // The editor's UTF-8 from the engine as text, exactly: a leading byte-order mark is a
  // character of the text, which a decoder's default would drop.
  const textOfBytes = (bytes) => new TextDecoder("utf-8", { ignoreBOM: true }).decode(bytes);

  // Places a text (any line breaks) in the editor, replacing all of it.
  function setEditorText(text) {
    editor.value = text.replace(/\r\n|\r/g, "\n");
    editor.setSelectionRange(0, 0);
    editor.scrollTop = 0;
    textChanged = true;
    refreshStatus();
  }

  const byteWord = (n) => (n === 1 ? `${n} byte` : `${n} bytes`);

  // --- The status line, kept exact at a key's cost on texts of many MiB ------------------

  // What the character at `i` adds to the size of `s` in the engine's bytes (engineText's UTF-8):
  // a line break 2 (CR LF: a CR before an LF adds nothing, the LF both), a surrogate pair 4 (its
  // high half all of it), a lone surrogate 1 ("?"), any other character its UTF-8 length. It
  // depends on the characters on either side only, and of them only on those within s[lo, hi)
  // (a part of s taken as a text of its own).
  function weightAt(s, i, lo = 0, hi = s.length) {
    const c = s.charCodeAt(i);
    const next = i + 1 < hi ? s.charCodeAt(i + 1) : 0;
    if (c < 0x80) return c === 10 ? 2 : c === 13 ? (next === 10 ? 0 : 2) : 1;
    if (c < 0x800) return 2;
    if (c >= 0xd800 && c <= 0xdbff) return next >= 0xdc00 && next <= 0xdfff ? 4 : 1;
    if (c >= 0xdc00 && c <= 0xdfff) {
      const before = i > lo ? s.charCodeAt(i - 1) : 0;
      return before >= 0xd800 && before <= 0xdbff ? 0 : 1;
    }
    return 3;
  }

  // The weights of s[from, to), clamped to the text; negated for a range given backwards (to < from),
  // so that sums over ranges add up along the text.
  function weights(s, from, to) {
    if (to < from) return -weights(s, to, from);
    let sum = 0;
    for (let i = Math.max(0, from), end = Math.min(s.length, to); i < end; ++i) sum += weightAt(s, i);
    return sum;
  }

  // How far `a` and `b` agree from their starts, and then from their ends (not overlapping the
  // first): a long text is compared a chunk at a time, which the browser does at memory speed,
  // then character by character in the chunk that differs.
  const kChunk = 1 << 16;
  function commonEnds(a, b) {
    const shorter = Math.min(a.length, b.length);
    let head = 0;
    while (head + kChunk <= shorter && a.slice(head, head + kChunk) === b.slice(head, head + kChunk)) head += kChunk;
    while (head < shorter && a.charCodeAt(head) === b.charCodeAt(head)) ++head;
    const room = shorter - head;
    let tail = 0;
    while (tail + kChunk <= room &&
      a.slice(a.length - tail - kChunk, a.length - tail) === b.slice(b.length - tail - kChunk, b.length - tail)) tail += kChunk;
    while (tail < room && a.charCodeAt(a.length - 1 - tail) === b.charCodeAt(b.length - 1 - tail)) ++tail;
    return { head, tail };
  }

  // How many lines of s begin with the block marker "ShS/" among those beginning in [from, to).
  // The editor's text breaks its lines with LF (CR too, if one came in some other way), as the
  // engine's text does with CR LF: the same lines begin with the marker in both.
  function markedLines(s, from, to) {
    const start = Math.max(0, from);
    const part = s.slice(start, Math.min(s.length, to + 3));  // what a marker beginning there spans
    let count = 0;
    for (let at = part.indexOf("ShS/"); at !== -1; at = part.indexOf("ShS/", at + 1)) {
      const before = start + at > 0 ? s.charCodeAt(start + at - 1) : 10;
      if (before === 10 || before === 13) ++count;
    }
    return count;
  }

  // The text the status was last worked out on, its size, its lines that begin with the marker,
  // and whether the engine found a block in it (null: not asked yet).
  let counted = { text: "", bytes: 0, marked: 0, holdsBlock: false };
  // The selection last counted: its ends in `text`, and the weights between them.
  let selection = { text: "", from: 0, to: 0, sum: 0 };

  // The status of the text `now`, worked out from the last one over what changed only: the
  // characters between the ends the two texts share (and one on either side, whose weights
  // depend on them) and, for the marker, the lines that begin there.
  function countText(now) {
    const was = counted.text;
    if (now === was) return counted;
    const { head, tail } = commonEnds(was, now);
    const wasEnd = was.length - tail;
    const nowEnd = now.length - tail;
    const bytes = counted.bytes - weights(was, head - 1, wasEnd + 1) + weights(now, head - 1, nowEnd + 1);
    // A line's marker that the change may touch begins at most 4 characters before it (its line
    // break and "ShS") and at most at its end.
    const marked = counted.marked - markedLines(was, head - 4, wasEnd + 1) + markedLines(now, head - 4, nowEnd + 1);
    counted = { text: now, bytes, marked, holdsBlock: null };
    return counted;
  }

  // The size of the selection [from, to) of `text` as a text of its own: from the last
  // selection's count when the ends moved less than the selection is long (a selection grown by
  // keys), else anew.
  function selectionBytes(text, from, to) {
    if (from >= to) return 0;
    const last = selection;
    const sum = last.text === text && Math.abs(from - last.from) + Math.abs(to - last.to) < to - from
      ? weights(text, from, last.from) + last.sum + weights(text, last.to, to)
      : weights(text, from, to);
    selection = { text, from, to, sum };
    // Alone, its first and last characters have no neighbours outside it (a surrogate or a CR
    // whose partner lies outside counts alone).
    const lastAlone = to - 1 > from ? weightAt(text, to - 1, from, to) - weightAt(text, to - 1) : 0;
    return sum - weightAt(text, from) + weightAt(text, from, from, to) + lastAlone;
  }

  // The inputs after which the text has no selection: the caret stands after what was typed,
  // pasted or dropped, or where a deletion was.
  const kCollapsing = new Set(["insertText", "insertLineBreak", "insertParagraph", "insertFromPaste", "insertFromDrop",
    "insertTranspose", "deleteContentBackward", "deleteContentForward", "deleteWordBackward", "deleteWordForward",
    "deleteSoftLineBackward", "deleteSoftLineForward", "deleteHardLineBackward", "deleteHardLineForward", "deleteByCut"]);

  // Whether the text may have changed since it was last counted: every change of it comes with
  // an input event or through setEditorText, while a move of the selection changes nothing.
  let textChanged = true;

  // The count of the editor's text as it is now: the text is read (and counted over what
  // changed) only when an input or setEditorText may have changed it.
  function currentCount() {
    if (textChanged) {
      countText(editor.value);
      textChanged = false;
    }
    return counted;
  }

  // A text this long is asked about at once; a longer one when the page is idle (the engine
  // reads the whole of it), the kind shown until then marked as waiting (data-waiting on the
  // status) and kept from before.
  const kAskAtOnce = 1 << 19;
  let asking = false;

  function askWhenIdle() {
    if (asking) return;
    asking = true;
    $("status").dataset.waiting = "true";
    const ask = () => {
      asking = false;
      delete $("status").dataset.waiting;
      const status = currentCount();
      if (status.holdsBlock === null) status.holdsBlock = status.marked >= 2 && engine.textHoldsBlock(status.text);
      refreshStatus();
    };
    if (window.requestIdleCallback) window.requestIdleCallback(ask, { timeout: 1000 });
    else setTimeout(ask, 0);
  }

  // The status line: the text's size, the selection's, and whether the text holds a block. Each
  // input or move of the selection costs what changed, not the whole text. The engine decides
  // whether a text holds a block; it is asked only when at least two lines begin with the marker
  // (without them no block can be found), once for each text.
  //
  // `collapsed`: the input that called it leaves no selection (typing, deleting, pasting), so
  // none is asked for.
  function refreshStatus(collapsed = false) {
    const status = currentCount();
    const now = status.text;
    let size = byteWord(status.bytes);
    const selected = collapsed ? 0 : selectionBytes(now, editor.selectionStart, editor.selectionEnd);
    if (selected > 0) size += `, ${byteWord(selected)} selected`;
    if ($("size").textContent !== size) $("size").textContent = size;
    if (status.holdsBlock === null && engine) {
      if (status.marked < 2) status.holdsBlock = false;
      // The engine takes the editor's text as it is: it breaks lines at an LF as at a CR LF.
      else if (now.length <= kAskAtOnce) status.holdsBlock = engine.textHoldsBlock(now);
      else askWhenIdle();
    }
    if (status.holdsBlock === null) return;
    const kind = status.holdsBlock ? "Encrypted Text" : "Normal Text";
    if ($("kind").textContent !== kind) $("kind").textContent = kind;
    editor.classList.toggle("holds-block", status.holdsBlock);
  }

  // --- Dialogs ------------------------------------------------------------------------------

  // Dialogs keep to the part of the page that is really seen (the visual viewport): with a
  // phone's on-screen keyboard up, the phrase field and the buttons stay above it. Where little
  // height is left, the dialogs close up (page.css, .short-view).
  const kShortView = 320;
  function fitDialogsToView() {
    const view = window.visualViewport;
    const top = view ? view.offsetTop : 0;
    const height = view ? view.height : window.innerHeight;
    const style = document.documentElement.style;
    style.setProperty("--view-top", `${top}px`);
    style.setProperty("--view-height", `${height}px`);
    style.setProperty("--view-bottom", `${Math.max(0, window.innerHeight - top - height)}px`);
    document.documentElement.classList.toggle("short-view", height < kShortView);
  }

  // Shows a dialog modally until `settle` is called with its answer; Escape gives `onEscape`.
  function runDialog(dialog, focus, onEscape, wire) {
    return new Promise((resolve) => {
      const returnFocus = document.activeElement;
      const cleanups = [];
      let settled = false;
      const settle = (answer) => {
        if (settled) return;
        settled = true;
        cleanups.forEach((c) => c());
        dialog.close();
        if (returnFocus && returnFocus.focus) returnFocus.focus();
        resolve(answer);
      };
      const onCancel = (event) => {
        event.preventDefault();
        settle(onEscape);
      };
      dialog.addEventListener("cancel", onCancel);
      cleanups.push(() => dialog.removeEventListener("cancel", onCancel));
      wire(settle, (element, type, handler) => {
        element.addEventListener(type, handler);
        cleanups.push(() => element.removeEventListener(type, handler));
      });
      dialog.showModal();
      focus.focus();
    });
  }

  const kTitles = { error: "Error", warning: "Warning", confirmation: "Confirm", information: "Information" };

  // Shows `text` with the buttons named in `buttons` (of yes, no, ok, cancel, retry, shown in
  // that order); the answer is the name of the button chosen. As in the window, OK, Yes or Retry
  // has the focus (Enter), and Escape answers Cancel, No or OK.
  function showMessage(kind, text, buttons) {
    const dialog = $("message");
    $("message-title").textContent = kTitles[kind];
    $("message-text").textContent = text;
    const all = ["yes", "no", "ok", "cancel", "retry"];
    all.forEach((name) => ($(`message-${name}`).hidden = !buttons.includes(name)));
    const escape = ["cancel", "no", "ok"].find((b) => buttons.includes(b)) || "cancel";
    const answer = ["ok", "yes", "retry"].find((b) => buttons.includes(b)) || buttons[0];
    return runDialog(dialog, $(`message-${answer}`), escape, (settle, on) => {
      for (const name of buttons) on($(`message-${name}`), "click", () => settle(name));
    });
  }

  const showError = (text) => showMessage("error", text, ["ok"]);
  const showWarning = (text) => showMessage("warning", text, ["ok"]);
  // The Cancel / Retry box; true when the user chose Retry.
  const askRetry = async (text) => (await showMessage("error", text, ["cancel", "retry"])) === "retry";

  // A phrase goes to the engine as its UTF-16 code units, which the engine copies into memory it
  // wipes after use; whoever holds the array fills it with zeros once done with it.
  function unitsOf(text) {
    const units = new Uint16Array(text.length);
    for (let i = 0; i < text.length; ++i) units[i] = text.charCodeAt(i);
    return units;
  }

  // The phrase field keeps to the phrase rules as it is typed or pasted into: what does not fit
  // is cut, as the program's own phrase field cuts it.
  function fitPhraseField() {
    const field = $("phrase");
    // The field's bound (set at start) holds whatever was typed or pasted to a length the phrase
    // rules handle at once; a value set some other way is held to it here, before the rules run.
    if (field.value.length > field.maxLength) field.value = field.value.slice(0, field.maxLength).replace(/[\uD800-\uDBFF]$/, "");
    const units = unitsOf(field.value);
    try {
      if (engine.phraseFits(units)) return;
      const fitting = engine.truncatePhraseToFit(units);
      field.value = new TextDecoder().decode(fitting);
      fitting.fill(0);
    } finally {
      units.fill(0);
    }
  }

  // A phrase typed, as the page holds it: its Phrase, made once from its code units at the
  // engine's door (the phrase rules run there, once) and given to every call of the page's engine
  // that takes the phrase; and the code units themselves, which only the worker is sent, as it
  // has an engine of its own. forget() deletes the Phrase, which wipes it, and fills the code
  // units with zeros: whoever holds a typed phrase forgets it on every way out.
  class TTypedPhrase {
    constructor(units) {
      try {
        this.phrase = new engine.Phrase(units);
      } catch (e) {
        units.fill(0);
        throw e;
      }
      this.units = units;
    }

    // The code units for the worker. The page's engine needs the phrase no more, and keeps no
    // form of it while the worker works.
    unitsForWorker() {
      this.phrase.delete();
      return this.units;
    }

    forget() {
      if (!this.phrase.isDeleted()) this.phrase.delete();
      this.units.fill(0);
    }
  }

  // Asks for a phrase with `prompt`: the phrase typed on OK (a TTypedPhrase; refused characters
  // refused with a message and asked again), null on Cancel.
  async function askPhrase(prompt) {
    for (;;) {
      const field = $("phrase");
      field.value = "";
      $("phrase-prompt").textContent = prompt;
      const ok = await runDialog($("phrase-dialog"), field, false, (settle, on) => {
        on($("phrase-ok"), "click", () => settle(true));
        on($("phrase-cancel"), "click", () => settle(false));
        on(field, "input", fitPhraseField);
        on(field, "keydown", (event) => {
          if (event.key === "Enter" && !event.isComposing) {
            event.preventDefault();
            settle(true);
          }
        });
      });
      const units = unitsOf(field.value);
      field.value = "";
      if (!ok) {
        units.fill(0);
        return null;
      }
      const typed = new TTypedPhrase(units);
      if (!typed.phrase.holdsRefusedCharacter()) return typed;
      typed.forget();
      await showError(msg.phraseRefusedCharacter);
    }
  }

  // What becomes of a new phrase: true when it is taken, null when the user stops (Cancel on its
  // confirmation), else the message to offer Retry with: the engine's checkNewPhrase refusal (an
  // empty phrase for a strong block, say) or, when the engine says it needs confirming and the
  // phrase asked again does not confirm it, the mismatch.
  async function judgeNewPhrase(typed, strong) {
    const refusal = engine.checkNewPhrase(typed.phrase, strong);
    if (refusal !== null) return refusal;
    if (!engine.needsConfirmation(typed.phrase)) return true;
    const confirmation = await askPhrase(msg.promptConfirm);
    if (confirmation === null) return null;
    try {
      return engine.confirmsPhrase(typed.phrase, confirmation.phrase) ? true : msg.phrasesDoNotMatch;
    } finally {
      confirmation.forget();
    }
  }

  // The phrase for a new block (a TTypedPhrase): asked with `prompt`, then judged; null when the
  // user stops.
  async function askNewPhrase(prompt, strong) {
    for (;;) {
      const typed = await askPhrase(prompt);
      if (typed === null) return null;
      let judged = null;
      try {
        judged = await judgeNewPhrase(typed, strong);
      } finally {
        if (judged !== true) typed.forget();
      }
      if (judged === true) return typed;
      if (judged === null || !(await askRetry(judged))) return null;
    }
  }

  // --- The worker -------------------------------------------------------------------------

  class TWorker {
    constructor(source, wasm) {
      this.url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
      this.wasm = wasm;
      this.pending = new Map();
      this.nextId = 1;
      this.start();
    }

    start() {
      this.worker = new Worker(this.url);
      this.ready = new Promise((resolve, reject) => {
        this.stopStarting = () => resolve();
        this.worker.onmessage = (event) => {
          const data = event.data;
          if (data.type === "ready") return resolve();
          if (data.type === "failed") return reject(new Error(data.message));
          const call = this.pending.get(data.id);
          if (!call) return;
          this.pending.delete(data.id);
          if (data.type === "result") call.resolve(data.result);
          else call.reject(new Error(data.message));
          // Its work done, the worker is ended: the key derivation's memory (256 MiB or more)
          // goes back now, not when the tab closes. A fresh one waits for the next call.
          this.restart();
        };
        this.worker.onerror = (event) => {
          event.preventDefault();
          const error = new Error(event.message || "The worker stopped.");
          reject(error);
          this.pending.forEach((call) => call.reject(error));
          this.pending.clear();
        };
      });
      this.ready.catch(() => {});
      this.worker.postMessage({ type: "start", wasmBinary: this.wasm.slice() });
    }

    // Runs `type` with `args` in the worker; resolves with its result, or with null when Cancel ended it.
    async call(type, args) {
      const worker = this.worker;
      await this.ready;
      if (worker !== this.worker) return null;  // cancelled while the worker was starting
      const id = this.nextId++;
      return new Promise((resolve, reject) => {
        this.pending.set(id, { resolve, reject });
        this.worker.postMessage({ type, id, args });
      });
    }

    // Ends the worker and what it was doing (each call answers null), and starts a new one.
    restart() {
      this.worker.terminate();
      this.stopStarting();
      this.pending.forEach((call) => call.resolve(null));
      this.pending.clear();
      this.start();
    }
  }

  let worker = null;

  // Runs a worker call behind the progress box, which says `label`. null when the user cancelled.
  // As in the window, only Escape and a click on Cancel end it: the box itself holds the focus
  // and swallows every other key, and Cancel never takes the focus, so an Enter or a Space
  // typed meanwhile (a second Enter after the phrase) cancels nothing.
  function withProgress(label, type, args) {
    const dialog = $("progress");
    $("progress-label").textContent = label;
    return runDialog(dialog, dialog, null, (settle, on) => {
      on($("progress-cancel"), "click", () => settle(null));
      on(dialog, "keydown", (event) => {
        if (event.key !== "Escape") event.preventDefault();
      });
      worker.call(type, args).then(
        (result) => settle({ result }),
        (error) => settle({ error }));
    }).then((outcome) => {
      if (outcome === null) {
        worker.restart();
        return null;
      }
      if (outcome.error) throw outcome.error;
      return outcome.result;
    });
  }

  // --- The commands -----------------------------------------------------------------------

  // The editor's text when Encrypt may go on, or null when the command stops.
  async function textToEncrypt() {
    const text = editorText();
    const refusal = engine.checkTextForEncrypt(text);
    if (refusal !== null) {
      await showError(refusal);
      return null;
    }
    if (engine.textHoldsBlock(text)) {
      if ((await showMessage("confirmation", msg.alreadyEncrypted, ["yes", "no"])) === "no") return null;
    }
    return text;
  }

  async function encryptCommand(strong) {
    const text = await textToEncrypt();
    if (text === null) return;
    const typed = await askNewPhrase(strong ? msg.promptStrong : msg.promptEncrypt, strong);
    if (typed === null) return;
    try {
      if (strong) {
        const result = await withProgress(msg.progressWriting, "writeStrong", { text, phrase: typed.unitsForWorker() });
        if (result !== null) setEditorText(result.block);
      } else {
        setEditorText(engine.encryptText(text, typed.phrase, false, null));
      }
    } finally {
      typed.forget();
    }
  }

  // Places a decrypted text, then says, as the window does, first whether it can be trusted,
  // then what of it the editor could not hold (a zero byte and what follows it).
  async function placeDecrypted({ editorBytes, warning, zeroByte }) {
    setEditorText(textOfBytes(editorBytes));
    // The carried block's instruction is done with once its text is in place.
    $("carried-note").hidden = true;
    if (warning !== null) await showWarning(warning);
    if (zeroByte !== null) await showWarning(zeroByte);
  }

  async function decryptCommand() {
    const text = editorText();
    const reading = new engine.Reading(text);
    try {
      const refusal = reading.refusal();
      if (refusal !== null) {
        await showError(refusal);
        return;
      }
      while (reading.needsPhrase()) {
        const typed = await askPhrase(msg.promptDecrypt);
        if (typed === null) return;
        const strong = reading.isStrong();
        let tried;
        try {
          // A strong block: the same reading again in the worker, which finishes it there when the
          // phrase opens it.
          tried = strong
            ? await withProgress(msg.progressReading, "open", { text, phrase: typed.unitsForWorker() })
            : { mismatch: reading.tryPhrase(typed.phrase) };
        } finally {
          typed.forget();
        }
        if (tried === null) return;
        if (tried.mismatch) {
          if (!(await askRetry(tried.mismatch))) return;
          continue;
        }
        if (!strong) continue;
        if (tried.refusal) {
          await showError(tried.refusal);
          return;
        }
        await placeDecrypted(tried);
        return;
      }
      await placeDecrypted(reading.finish());
    } finally {
      reading.delete();
    }
  }

  // The selection as the window copies it: every line break CR LF.
  const selectedText = () => crlfBreaks(editor.value.slice(editor.selectionStart, editor.selectionEnd));

  // As the window's Copy: the selection only; with none, the window's message.
  async function copyCommand() {
    const start = editor.selectionStart;
    const end = editor.selectionEnd;
    if (start === end) {
      await showError("You must select some text to copy to the clipboard.");
      return;
    }
    const text = selectedText();
    try {
      await navigator.clipboard.writeText(text);
    } catch (e) {
      // Without the clipboard interface (an older browser, a page not trusted for it): the
      // browser's own copy of the selection, which the editor's copy handler makes CR LF.
      editor.focus();
      const copied = document.execCommand("copy");
      editor.setSelectionRange(start, end);
      if (!copied) await showError("The text cannot be copied here.  Select it and copy it with the keyboard.");
    }
  }

  // One command at a time; an engine failure is shown, never swallowed.
  function command(body) {
    return async () => {
      if (busy || !engine) return;
      busy = true;
      try {
        await body();
      } catch (e) {
        await showError(String((e && e.message) || e));
      } finally {
        busy = false;
        textChanged = true;
        refreshStatus();
        // As in the window, the text has the focus again once a command's dialogs have closed,
        // so that an Enter typed next goes into the text and repeats nothing.
        editor.focus();
      }
    };
  }

  // --- A block carried inside the page ------------------------------------------------------

  // A page written to carry a block holds it, HTML-escaped, in its carried-block element (readable
  // in the file's source and without JavaScript). Once the engine runs, the block moves into the
  // editor, one sentence says what to do, and Decrypt has the focus.
  function takeCarriedBlock() {
    const carried = $("carried-block");
    const text = carried.textContent;
    if (!engine.textHoldsBlock(crlfBreaks(text))) return;
    setEditorText(text);
    carried.hidden = true;
    const note = $("carried-note");
    note.textContent = "This page holds an encrypted message. Press Decrypt and type the phrase you were given.";
    note.hidden = false;
    $("decrypt").focus();
  }

  // --- Start --------------------------------------------------------------------------------

  $("encrypt").addEventListener("click", command(() => encryptCommand(false)));
  $("encrypt-strongly").addEventListener("click", command(() => encryptCommand(true)));
  $("decrypt").addEventListener("click", command(decryptCommand));
  $("copy").addEventListener("click", command(copyCommand));
  // The keyboard's copy and cut give CR LF breaks too, as the window's do.
  for (const type of ["copy", "cut"]) {
    editor.addEventListener(type, (event) => {
      if (editor.selectionStart === editor.selectionEnd || !event.clipboardData) return;
      event.clipboardData.setData("text/plain", selectedText());
      event.preventDefault();
      if (type === "cut") {
        editor.setRangeText("", editor.selectionStart, editor.selectionEnd, "start");
        editor.dispatchEvent(new Event("input", { bubbles: true }));
      }
    });
  }
  // A change of the text is counted at once. A move of the selection is counted once a frame,
  // before the frame is painted: a browser works out where the selection lies from the whole
  // text each time it is asked, and a key moves it as well as changing the text.
  editor.addEventListener("input", (event) => {
    textChanged = true;
    refreshStatus(kCollapsing.has(event.inputType));
  });
  let selectionFrame = 0;
  const selectionMoved = () => {
    if (selectionFrame) return;
    selectionFrame = requestAnimationFrame(() => {
      selectionFrame = 0;
      refreshStatus();
    });
  };
  editor.addEventListener("select", selectionMoved);
  document.addEventListener("selectionchange", () => {
    if (document.activeElement === editor) selectionMoved();
  });

  // Without a script the page shows only what it is and how to open it in a browser that runs
  // one: every control waits, hidden, for the engine.
  const showControls = () => document.querySelectorAll("[data-needs-script]").forEach((e) => (e.hidden = false));
  $("loading").hidden = false;
  fitDialogsToView();
  window.addEventListener("resize", fitDialogsToView);
  if (window.visualViewport) {
    window.visualViewport.addEventListener("resize", fitDialogsToView);
    window.visualViewport.addEventListener("scroll", fitDialogsToView);
  }

  const wasm = wasmBytes();
  ShroudscriptEngine({ wasmBinary: wasm.slice() }).then(
    (loaded) => {
      engine = loaded;
      msg = engine.messages();
      // Room for every phrase that fits (each character with marks that composition joins),
      // and far less than would make normalising it slow.
      $("phrase").maxLength = 8 * msg.maxPhraseChars;
      const source = ["sodium-source", "engine-source", "worker-source"].map((id) => $(id).textContent).join("\n;\n");
      worker = new TWorker(source, wasm);
      commands.forEach((button) => (button.disabled = false));
      showControls();
      $("loading").hidden = true;
      refreshStatus();
      takeCarriedBlock();
      document.body.dataset.ready = "true";
    },
    (e) => {
      $("loading").textContent = `The page cannot start: ${String((e && e.message) || e)}`;
    });
})();
