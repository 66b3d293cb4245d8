// The command library's builtins: its tables, given to the engine.
#include "commands/StringFunctions.h"
#include "presentation/WindowBuiltins.h"

namespace kl {

// Each of these functions needs a definition in namespace kl with the same row type; a name that
// does not match is reported by the linker, not the compiler.
std::span<const KeywordRow> GeneralCommandRows();
std::span<const KeywordRow> WindowCommandRows();
std::span<const KeywordRow> SpriteCommandRows();
std::span<const NumberRow> SpriteQueryRows();
std::span<const KeywordRow> FileCommandRows();
std::span<const NumberRow> FileFunctionRows();
std::span<const TextRow> FileTextFunctionRows();
std::span<const KeywordRow> TextWindowCommandRows();
std::span<const NumberRow> PromptNumberRows();
std::span<const TextRow> PromptTextRows();

// Tables are passed by kind: commands, then number rows, then text rows. The general commands have
// no number rows, so an empty list holds the second place.
void AddCommandBuiltins(script::Engine& e) {
    e.AddBuiltins(GeneralCommandRows(), {}, StringFunctions::Table());
    e.AddBuiltins(WindowCommandRows());
    e.AddBuiltins(SpriteCommandRows(), SpriteQueryRows());
    e.AddBuiltins(FileCommandRows(), FileFunctionRows(), FileTextFunctionRows());
    e.AddBuiltins(TextWindowCommandRows(), PromptNumberRows(), PromptTextRows());
}

}  // namespace kl
