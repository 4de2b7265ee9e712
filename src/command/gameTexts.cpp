// The notices' two wordings, and the placeholders filled in one pass so an argument holding "#2"
// (a file name, an address) is inserted as it is.
#include "src/command/gameTexts.h"

#include "src/app/data/play.h"

namespace {

// Finds a notice's row by id, picks one of its two wordings and fills in the arguments. gameText
// supplies the player's language and hands over to gameTextIn, which searches the table and passes
// the chosen wording to fillGameText.
struct GameTextWording {
    GameText id;
    const char* jp;
    const char* en;
};

// Rows are matched by id, so their order is free; both wordings of a row receive the same
// arguments and must number them alike.
const GameTextWording GAME_TEXT_WORDINGS[] = {
    {GameText::StoreUnavailable, "このビルドではストアをご利用いただけません",
     "The store is not available in this build"},
    {GameText::NoEnergy, "エネルギーがありません\nあと#1で1つ回復します\n＋ですぐに満タンにできます",
     "No energy left\nThe next unit comes in #1\nor refill it now with +"},
    {GameText::NotEnoughCoins, "コインが足りません\n満タンにするには#1コインが必要です",
     "Not enough coins\nA full refill needs #1 coins"},
    {GameText::PageNotOpened, "ページを開けませんでした\n#1", "The page could not be opened\n#1"},
    {GameText::ShareSaved, "スクリーンショットを保存しました\n#1", "Screenshot saved to\n#1"},
    {GameText::ShareNotSaved, "スクリーンショットを保存できませんでした",
     "The screenshot could not be saved"},
    {GameText::ShareCopied, "シェア用のテキストをクリップボードにコピーしました",
     "The share text is on the clipboard"},
};

std::string fillGameText(const std::string& text, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // One digit is read, so "#12" is the first argument followed by "2".
        if (text[i] == '#' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            size_t n = size_t(text[i + 1] - '1');
            // With one argument, "#2" gives n = 1 and stays in the text as written.
            if (n < args.size()) {
                out += args[n];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace

std::string gameTextIn(GameText id, const std::string& language, const std::vector<std::string>& args) {
    for (const GameTextWording& w : GAME_TEXT_WORDINGS)
        if (w.id == id) return fillGameText(language == "en" ? w.en : w.jp, args);
    // An id without a row gives an empty text.
    return {};
}

std::string gameText(GameText id, const std::vector<std::string>& args) {
    // While Player is null the notice comes out in Japanese.
    return gameTextIn(id, Player ? Player->language() : "jp", args);
}
