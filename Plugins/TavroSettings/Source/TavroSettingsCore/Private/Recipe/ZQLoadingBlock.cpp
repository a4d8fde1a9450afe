// The loading reader: the loading block's images, tips and hold line.
#include "Recipe/ZQLoadingReader.h"

#include "ZQHints.h"

namespace zq::model_detail
{

namespace
{

// Reads a loading block into the model's one LoadingBlock, reporting a line that is wrong and
// going on with the next. CompileLoading walks the block and passes hold lines to ReadHold.
// Several documents can write the same block, so images, tips and holds are layered: the first
// good line of a kind in a new document drops what earlier documents gave, and further lines of
// that document add to it. The members imagesDocument, tipsDocument and holdDocument remember
// which document last wrote each kind. The two times are plain values that a later good line
// overwrites.
constexpr const char* kLoadingUsage = "loading { tip \"Text\"; min_time 0.5s; hold streamed }";
constexpr const char* kHoldHint = "write hold streamed, hold pawn, or hold none";
constexpr const char* kHoldWords[] = {"streamed", "pawn", "none"};

} // namespace

// Arguments before the block are reported but do not stop the reading, so mistakes inside the
// block are reported in the same run. A missing block does stop it, before the model is touched.
void LoadingReader::CompileLoading(const Statement& statement)
{
    const std::string hint = std::string("write ") + kLoadingUsage;
    if (!statement.args.empty())
    {
        Error(statement.args[0].where, Diag::WrongShape, "'loading' takes a block only", hint);
    }
    if (!statement.hasBlock)
    {
        Error(statement.where, Diag::WrongShape, "'loading' needs a block", hint);
        return;
    }
    LoadingBlock& loading = model->loading;
    // The location stays that of the first declaration; later documents add to the same block
    // without moving it.
    if (!loading.declared)
    {
        loading.declared = true;
        loading.location = statement.where;
    }
    for (const Statement& line : statement.block)
    {
        if (!ExpectKeyword(line, kInLoading))
        {
            continue;
        }
        const std::string& word = line.head.text;
        std::string text;
        if (word == "image")
        {
            if (!ReadString(line, text, "image \"loading/image.png\" or image \"/Game/UI/T_Loading\""))
            {
                continue;
            }
            // ReadString has succeeded here, so args[0] exists and can give the error its
            // position.
            if (text.empty())
            {
                Error(line.args[0].where, Diag::WrongArgumentKind, "an image needs a file or an asset path",
                      "write image \"loading/image.png\"");
                continue;
            }
            // The first image of a later document replaces the images of earlier ones.
            if (imagesDocument != documentIndex)
            {
                loading.images.clear();
                loading.imageLocations.clear();
                imagesDocument = documentIndex;
            }
            loading.images.push_back(std::move(text));
            loading.imageLocations.push_back(line.where);
        }
        else if (word == "tip")
        {
            const std::string usage = "tip \"Text shown while the level loads.\"";
            if (!ReadString(line, text, usage))
            {
                continue;
            }
            if (text.empty())
            {
                Error(line.args[0].where, Diag::WrongArgumentKind, "a tip needs a text", "write " + usage);
                continue;
            }
            if (tipsDocument != documentIndex)
            {
                loading.tips.clear();
                tipsDocument = documentIndex;
            }
            // The key's number is the count of tips before this one. Because the list is cleared
            // first, a document's tips start again at loading.tip.0, then loading.tip.1, and so
            // replace the earlier keys.
            loading.tips.push_back(MakeText("loading.tip." + std::to_string(loading.tips.size()), text));
        }
        else if (word == "min_time")
        {
            // A failed read leaves minTime as it was, so a bad line keeps the value of an earlier
            // one. The range is 0 to 10 seconds, and 1 to 120 for max_time.
            ReadDuration(line, 0.0, 10.0, loading.minTime);
        }
        else if (word == "max_time")
        {
            ReadDuration(line, 1.0, 120.0, loading.maxTime);
        }
        else if (word == "hold")
        {
            ReadHold(line, loading);
        }
        else
        {
            UnknownKeyword(line, kInLoading, kLoadingKeywords);
        }
    }
}

// Gathers the words in local flags first and writes to the block after the whole line has proved
// good, so a wrong word leaves the earlier holds untouched. Repeating a word is harmless.
void LoadingReader::ReadHold(const Statement& statement, LoadingBlock& loading)
{
    if (!CheckNoBlock(statement))
    {
        return;
    }
    if (statement.args.empty())
    {
        Error(statement.where, Diag::WrongShape, "'hold' needs what the screen waits for", kHoldHint);
        return;
    }
    bool streamed = false;
    bool pawn = false;
    bool none = false;
    for (const Token& argument : statement.args)
    {
        if (argument.kind != TokenKind::Word || !IsOneOf(argument.text, kHoldWords))
        {
            const std::string written = argument.kind == TokenKind::Word ? argument.text : std::string();
            Error(argument.where, Diag::WrongArgumentKind, "unknown hold " + argument.Describe(),
                  DidYouMeanHint(written, WordList(kHoldWords), kHoldHint));
            return;
        }
        streamed = streamed || argument.text == "streamed";
        pawn = pawn || argument.text == "pawn";
        none = none || argument.text == "none";
    }
    // A line such as "hold none pawn" contradicts itself and is refused before the reset below.
    if (none && (streamed || pawn))
    {
        Error(statement.where, Diag::BadLoadingDuration, "'hold none' cannot be written with other holds",
              "write hold none alone");
        return;
    }
    // The first hold line of a later document starts from no holds.
    if (holdDocument != documentIndex)
    {
        loading.holdStreamed = false;
        loading.holdPawn = false;
        holdDocument = documentIndex;
    }
    // Hold lines of one document add up: "hold streamed" followed by "hold pawn" sets both flags.
    // A later document's "hold none" adds nothing itself; its effect comes from the reset above,
    // which clears both.
    loading.holdStreamed = loading.holdStreamed || streamed;
    loading.holdPawn = loading.holdPawn || pawn;
}

} // namespace zq::model_detail
