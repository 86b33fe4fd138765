#include "cli/Shs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <new>
#include <span>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/Block.h"
#include "engine/CarrierPage.h"
#include "engine/Detection.h"
#include "engine/FileInput.h"
#include "engine/Messages.h"
#include "engine/Phrase.h"
#include "engine/Reader.h"
#include "engine/Strong.h"
#include "engine/TextBytes.h"
#include "engine/Writer.h"
#include "shs/Version.h"

namespace shs::cli {
namespace {

constexpr std::string_view kUsage =
    "Usage: shs COMMAND [FILE] [--strong] [--page] [--phrase-file PATH]\n"
    "\n"
    "Commands:\n"
    "  encrypt [FILE]   write the encrypted block of FILE's bytes (at most 22,528)\n"
    "                   to standard output (with --strong: strong encryption,\n"
    "                   which needs a phrase)\n"
    "  decrypt [FILE]   find the encrypted block in FILE, also quoted in a mail\n"
    "                   reply or indented, and write the text it holds (with\n"
    "                   --strong: only a strongly encrypted block is accepted)\n"
    "  check [FILE]     exit 0 when FILE holds an encrypted block, 1 when not\n"
    "\n"
    "FILE \"-\", or no FILE, is standard input.  Options may stand before or after\n"
    "FILE; after \"--\" every argument is a FILE.  decrypt and check read at most\n"
    "64 MiB.\n"
    "\n"
    "Options:\n"
    "  --strong            encrypt: encrypt strongly (Argon2id and\n"
    "                      XChaCha20-Poly1305): only the phrase opens the block,\n"
    "                      and the text, its length and the parameters cannot be\n"
    "                      changed without it refusing to open;\n"
    "                      decrypt: refuse any block that is not strongly encrypted\n"
    "  --page              encrypt: write the browser page holding the block\n"
    "                      instead of the bare block: one file to send to someone\n"
    "                      who has nothing installed, which opens in a browser\n"
    "                      and decrypts there\n"
    "  --phrase-file PATH, --phrase-file=PATH\n"
    "                      the phrase is the first line of PATH (\"-\": standard\n"
    "                      input), without its line end; an empty line means no\n"
    "                      phrase.  Without this option shs asks on the terminal,\n"
    "                      three tries.\n"
    "  -h, --help          show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "A phrase has at most 45 characters (45 bytes of UTF-8 when it holds a\n"
    "character that Windows-1252 lacks) and no control character; letters count\n"
    "as capitals.\n"
    "\n"
    "Exit status: 0 done; 1 refused (no text, text too long, no block, block not\n"
    "valid, phrase too long or wrong, block damaged, not a strong block with\n"
    "decrypt --strong), nothing written; 2 usage, file or unexpected failure (no\n"
    "terminal to ask on, a phrase with a control character, an input over\n"
    "64 MiB, encrypt --page without the browser page); 3 decrypted with a warning\n"
    "(text incomplete, check value missing or wrong: methods 0 to 2), the text\n"
    "still written.\n";

constexpr std::string_view kVersionText = "shs " SHS_VERSION;
constexpr std::string_view kTryHelp = "  Try \"shs --help\".";
constexpr std::string_view kNoTerminal =
    "There is no terminal to ask for the phrase.  Give the phrase with --phrase-file PATH.";
constexpr std::string_view kInputClash =
    "The phrase and the text cannot both be read from standard input.  Give one of them as a file.";
constexpr std::string_view kInputTooLarge = "The input is larger than 64 MiB.";
constexpr std::string_view kWriteError = "Stream write error.";
constexpr std::string_view kNotStrong = "This is not a strongly encrypted block.";
constexpr std::string_view kNoPhraseNote = "note: this block has no phrase; anyone could have written it.";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Ends a command: the exit status and the message for standard error (none when empty).
class TStop : public std::runtime_error {
 public:
  TStop(int status, std::string_view message) : std::runtime_error(std::string(message)), fStatus(status) {}
  int Status() const { return fStatus; }

 private:
  int fStatus;
};

enum class TCommand { None, Encrypt, Decrypt, Check, Help, Version };

struct TOptions {
  TCommand command = TCommand::None;
  bool strong = false;
  bool page = false;
  std::string file = "-";
  std::optional<std::string> phraseFile;
};

struct TContext {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  TPhraseSource& phrases;
  const TStrongOptions& strongOptions;
  const std::string& programFolder;
};

void Say(std::ostream& err, std::string_view message) {
  err << "shs: " << message << '\n';
  err.flush();
}

TStop UsageError(std::string message) { return TStop(kExitFailure, message.append(kTryHelp)); }

// Paths that stand for this process's own standard input.
bool NamesStandardInput(std::string_view path) {
  return path == "-" || path == "/dev/stdin" || path == "/dev/fd/0" || path == "/proc/self/fd/0";
}

TOptions ParseArguments(const std::vector<std::string>& args) {
  TOptions options;
  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-h" || arg == "--help") {
      options.command = TCommand::Help;
      return options;
    } else if (arg == "--version") {
      options.command = TCommand::Version;
      return options;
    } else if (arg == "--strong") {
      options.strong = true;
    } else if (arg == "--page") {
      options.page = true;
    } else if (arg == "--phrase-file" || arg.starts_with("--phrase-file=")) {
      if (options.phraseFile) throw UsageError("The option --phrase-file is given more than once.");
      if (arg == "--phrase-file") {
        if (i + 1 == args.size()) throw UsageError("The option --phrase-file needs a PATH.");
        options.phraseFile = args[++i];
      } else {
        options.phraseFile = arg.substr(std::string_view("--phrase-file=").size());
      }
    } else {
      throw UsageError("Unknown option " + arg + ".");
    }
  }
  if (positional.empty()) throw UsageError("No command given.");
  const std::string& command = positional[0];
  if (command == "encrypt") {
    options.command = TCommand::Encrypt;
  } else if (command == "decrypt") {
    options.command = TCommand::Decrypt;
  } else if (command == "check") {
    options.command = TCommand::Check;
  } else {
    throw UsageError("Unknown command " + command + ".");
  }
  if (positional.size() > 2) throw UsageError("Only one FILE can be given.");
  if (options.strong && options.command == TCommand::Check)
    throw UsageError("The option --strong goes with encrypt and decrypt only.");
  if (options.page && options.command != TCommand::Encrypt)
    throw UsageError("The option --page goes with encrypt only.");
  if (options.phraseFile && options.command == TCommand::Check)
    throw UsageError("The option --phrase-file goes with encrypt and decrypt only.");
  if (positional.size() == 2) options.file = positional[1];
  if (options.phraseFile && NamesStandardInput(*options.phraseFile) && NamesStandardInput(options.file)) {
    throw TStop(kExitFailure, kInputClash);
  }
  return options;
}

std::string SystemError(std::string_view what, std::string_view path, int error) {
  std::string message(what);
  message.append(path).append(": ").append(std::strerror(error)).append(".");
  return message;
}

// The message for a failed read of standard input.
TStop InputError(const std::system_error& failure) {
  if (failure.code().category() == std::generic_category())
    return TStop(kExitFailure, SystemError("Cannot read ", "standard input", failure.code().value()));
  return TStop(kExitFailure, "Cannot read standard input.");
}

// Runs `read` over the stream with read errors raised, so that an error is never taken for the
// end of the input.
template <class Read>
void ReadChecked(std::istream& in, Read read) {
  const std::ios::iostate mask = in.exceptions();
  try {
    in.exceptions(std::ios::badbit);
    read();
    in.exceptions(mask);
  } catch (const std::system_error& failure) {
    in.clear();
    in.exceptions(mask);
    throw InputError(failure);
  }
}

// Up to `limit` bytes of the stream (fewer at its end).
std::string ReadStream(std::istream& in, std::size_t limit) {
  std::string bytes;
  char buffer[65536];
  ReadChecked(in, [&] {
    while (bytes.size() < limit && in) {
      in.read(buffer, static_cast<std::streamsize>(std::min(sizeof buffer, limit - bytes.size())));
      bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
  });
  return bytes;
}

// A FileError as the message shs stops with: the system's reason added.
TStop FileStop(const FileError& failure) {
  return TStop(kExitFailure, SystemError(failure.what(), "", failure.SystemError()));
}

// The whole file or standard input, or nullopt when it holds more than `limit` bytes. A regular
// file whose size says so, or standard input whose stream says it holds more, is refused
// unread; a pipe or a device is read up to one byte past the limit.
std::optional<std::string> ReadData(const TContext& c, const std::string& path, std::size_t limit) {
  if (NamesStandardInput(path)) {
    if (const std::streamsize left = c.in.rdbuf()->in_avail();
        left > 0 && static_cast<std::size_t>(left) > limit)
      return std::nullopt;
    std::string bytes = ReadStream(c.in, limit + 1);
    if (bytes.size() > limit) return std::nullopt;
    return bytes;
  }
  try {
    return ReadFileUpTo(path, limit);
  } catch (const FileError& failure) {
    throw FileStop(failure);
  }
}

// Reads the first line of a file that holds a secret, up to `limit` bytes, into guarded memory,
// without waiting for more once a line break came (a pipe's writer may keep it open); the
// buffer the pieces pass through is wiped.
void ReadFileInto(const std::string& path, std::size_t limit, TSecretBytes& bytes) {
  TSecretBytes buffer(4096);
  buffer.Resize(buffer.Room());
  try {
    static_cast<void>(ReadFilePieces(
        path, std::min(limit, bytes.Room() - bytes.Size()), std::span<char>(buffer.Data(), buffer.Size()),
        [&bytes](std::string_view piece) { bytes.Append(piece); }, {.stopAtLineBreak = true}));
  } catch (const FileError& failure) {
    throw FileStop(failure);
  }
}

// The first line of the phrase file, without its line end and without a UTF-8 byte-order mark
// at its very start; the bytes go straight into guarded memory.
TSecretBytes ReadPhraseLine(const TContext& c, const std::string& path) {
  TSecretBytes bytes(kMaxPhraseLineBytes);
  if (NamesStandardInput(path)) {
    // Byte by byte out of the stream's own buffer (guarded in the program, see FdInput.h): the
    // phrase passes through no other memory, and reading stops at the line's end.
    ReadChecked(c.in, [&] {
      std::streambuf& input = *c.in.rdbuf();
      while (bytes.Size() < bytes.Room()) {
        const std::streambuf::int_type ch = input.sbumpc();
        if (ch == std::streambuf::traits_type::eof() || ch == '\n' || ch == '\r') break;
        bytes.Append(std::streambuf::traits_type::to_char_type(ch));
      }
    });
  } else {
    ReadFileInto(path, kMaxPhraseLineBytes, bytes);
    const std::size_t end = bytes.View().find_first_of("\r\n");
    if (end != std::string_view::npos) bytes.Resize(end);
  }
  if (!bytes.View().starts_with(kUtf8ByteOrderMark)) return bytes;
  return TSecretBytes(bytes.View().substr(kUtf8ByteOrderMark.size()));
}

// The phrase of the phrase file, its bytes read as the editor reads a file's (DecodeTextBytes:
// not UTF-8, then Windows-1252) in guarded memory, and made at the door. A phrase with a control
// character or a byte-order mark (past the very start) is refused: the window's phrase field can
// never hold one, so a block protected with it could never be opened there.
TPhrase ReadPhraseFile(const TContext& c, const std::string& path) {
  TPhrase phrase(TTypedPhrase(DecodeTextBytes(ReadPhraseLine(c, path)).View()));
  if (phrase.HoldsRefusedCharacter()) throw TStop(kExitFailure, msg::kPhraseRefusedCharacter);
  return phrase;
}

// A phrase asked on the terminal, its bytes read as a phrase file's are, made at the door.
TPhrase AskOrStop(TContext& c, std::string_view prompt) {
  std::optional<TSecretBytes> answer = c.phrases.Ask(prompt);
  if (!answer) throw TStop(kExitRefused, "");  // the user ended the input: stop quietly
  return TPhrase(TTypedPhrase(DecodeTextBytes(*answer).View()));
}

// The phrase for a new block, asked on the terminal as the window asks it: the phrase, then,
// unless it is empty, the same phrase again.
TPhrase AskNewPhrase(TContext& c, bool strong) {
  if (!c.phrases.CanAsk()) throw TStop(kExitFailure, kNoTerminal);
  for (int round = 1;; ++round) {
    TPhrase phrase = AskOrStop(c, strong ? msg::kPromptStrong : msg::kPromptEncrypt);
    std::optional<std::string_view> problem = CheckNewPhrase(phrase, strong);
    if (!problem) {
      if (!NeedsConfirmation(phrase)) return phrase;
      if (ConfirmsPhrase(phrase, AskOrStop(c, msg::kPromptConfirm))) return phrase;
      problem = msg::kPhrasesDoNotMatch;
    }
    if (round == kTerminalTries) throw TStop(kExitRefused, *problem);
    Say(c.err, *problem);
  }
}

// Opens a protected block with the phrase of the phrase file, or with phrases asked on the
// terminal.
void OpenWithPhrase(TContext& c, TBlockReading& reading, const std::optional<TPhrase>& filePhrase) {
  if (filePhrase) {
    // Checked as a typed phrase is (control characters were refused with the file already).
    if (const auto refusal = filePhrase->Refusal()) throw TStop(kExitRefused, *refusal);
    if (const auto mismatch = reading.TryPhrase(*filePhrase)) throw TStop(kExitRefused, *mismatch);
    return;
  }
  if (!c.phrases.CanAsk()) throw TStop(kExitFailure, kNoTerminal);
  for (int attempt = 1;; ++attempt) {
    const TPhrase phrase = AskOrStop(c, msg::kPromptDecrypt);
    std::string_view problem;
    if (const auto refusal = phrase.Refusal()) {
      problem = *refusal;
    } else if (const auto mismatch = reading.TryPhrase(phrase)) {
      problem = *mismatch;
    } else {
      return;
    }
    if (attempt == kTerminalTries) throw TStop(kExitRefused, problem);
    Say(c.err, problem);
  }
}

void WriteOut(TContext& c, std::string_view bytes) {
  c.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  c.out.flush();
  if (!c.out) throw TStop(kExitFailure, kWriteError);
}

std::optional<TPhrase> PhraseFromFile(TContext& c, const TOptions& options) {
  if (!options.phraseFile) return std::nullopt;
  return ReadPhraseFile(c, *options.phraseFile);
}

// The browser page that will carry the block, found before anything is asked or read.
std::optional<std::string> PageOrStop(const TContext& c, const TOptions& options) {
  if (!options.page) return std::nullopt;
  try {
    std::string page = FindPage(c.programFolder.empty() ? ProgramFolder() : c.programFolder);
    CheckPageCarries(page);  // refused now, not after the phrase was typed
    return page;
  } catch (const PageError& failure) {
    throw TStop(kExitFailure, failure.what());
  }
}

int Encrypt(TContext& c, const TOptions& options) {
  const std::optional<std::string> page = PageOrStop(c, options);
  std::optional<TPhrase> filePhrase = PhraseFromFile(c, options);
  const std::optional<std::string> read = ReadData(c, options.file, kMaxTextBytes);
  if (!read) throw TStop(kExitRefused, msg::kTextTooLong);
  const std::string& text = *read;
  if (std::optional<std::string_view> refusal = CheckTextForEncrypt(text))
    throw TStop(kExitRefused, *refusal);
  const TPhrase phrase = filePhrase ? std::move(*filePhrase) : AskNewPhrase(c, options.strong);
  if (const auto refusal = CheckNewPhrase(phrase, options.strong)) throw TStop(kExitRefused, *refusal);
  const std::string block = EncryptText(text, phrase, {options.strong, c.strongOptions});
  WriteOut(c, page ? PageCarrying(*page, block) : block);
  return kExitDone;
}

std::string ReadReaderInput(TContext& c, const TOptions& options) {
  std::optional<std::string> text = ReadData(c, options.file, kMaxInputBytes);
  if (!text) throw TStop(kExitFailure, kInputTooLarge);
  return std::move(*text);
}

int Decrypt(TContext& c, const TOptions& options) {
  const std::optional<TPhrase> filePhrase = PhraseFromFile(c, options);
  const std::string text = ReadReaderInput(c, options);
  TBlockReading reading(text);
  // Scripts that ask for a strong block must not be handed one that anyone could write.
  if (options.strong && !reading.IsStrong()) throw TStop(kExitRefused, kNotStrong);
  if (reading.Refusal()) throw TStop(kExitRefused, *reading.Refusal());
  if (reading.NeedsPhrase()) {
    OpenWithPhrase(c, reading, filePhrase);
  } else if (filePhrase && !filePhrase->Empty()) {
    Say(c.err, kNoPhraseNote);
  }

  const DecodedText decoded = reading.Finish();
  WriteOut(c, decoded.bytes);
  if (const auto warning = ReadWarning(decoded)) throw TStop(kExitWarning, *warning);
  return kExitDone;
}

int Check(TContext& c, const TOptions& options) {
  return TextHoldsBlock(ReadReaderInput(c, options)) ? kExitDone : kExitRefused;
}

int Run(TContext& c, const std::vector<std::string>& args) {
  const TOptions options = ParseArguments(args);
  switch (options.command) {
    case TCommand::Help:
      WriteOut(c, kUsage);
      return kExitDone;
    case TCommand::Version:
      WriteOut(c, std::string(kVersionText) + "\n");
      return kExitDone;
    case TCommand::Encrypt:
      return Encrypt(c, options);
    case TCommand::Decrypt:
      return Decrypt(c, options);
    case TCommand::Check:
      return Check(c, options);
    case TCommand::None:
      break;
  }
  throw UsageError("No command given.");
}

}  // namespace

std::string_view UsageText() { return kUsage; }

int RunShs(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
           TPhraseSource& phrases, const TStrongOptions& strongOptions, const std::string& programFolder) {
  TContext c{in, out, err, phrases, strongOptions, programFolder};
  try {
    return Run(c, args);
  } catch (const TStop& stop) {
    if (*stop.what() != '\0') Say(err, stop.what());
    return stop.Status();
  } catch (const std::exception&) {
    // Out of memory, EngineError (a sum overflow in a hand-made block) and anything else unforeseen.
    Say(err, msg::FailureText(std::current_exception()) + ".");
  }
  return kExitFailure;
}

}  // namespace shs::cli
