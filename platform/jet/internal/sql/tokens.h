#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/jet/internal/values.h"

namespace qx::jet {

struct Token {
    /// A word may be a keyword; a name, which stood in brackets, never is.
    enum class Type { Word, Name, Literal, Symbol, End };

    Type type = Type::End;
    std::string text;
    Variant value;
    std::size_t offset = 0;
};

/// The tokens of a statement in the Jet dialect, which has no comments. Keywords are given in capitals.
class Tokens {
public:
    explicit Tokens(std::string_view sql);

    const Token& Peek(std::size_t ahead = 0) const { return tokens_[std::min(position_ + ahead, tokens_.size() - 1)]; }
    const Token& Take();
    bool AtEnd() const { return Peek().type == Token::Type::End; }

    /// Whether that keyword or symbol comes next.
    bool At(std::string_view text, std::size_t ahead = 0) const;
    bool Accept(std::string_view text);
    void Expect(std::string_view text);
    /// Allows a closing ";".
    void ExpectEnd();

    /// Whether a name comes next that cannot be the start of a clause or an operator.
    bool AtName() const;
    std::string TakeName();
    /// "(a, b, c)".
    std::vector<std::string> TakeNames();
    int TakeInteger();

    std::size_t Position() const { return position_; }
    void MoveTo(std::size_t position) { position_ = position; }
    /// The source from that position up to the next token.
    std::string TextSince(std::size_t position) const;

    [[noreturn]] void FailHere() const;

private:
    std::string sql_;
    std::vector<Token> tokens_;
    std::size_t position_ = 0;
};

/// Reads a type with its size, such as TEXT(20), into the column. COUNTER makes it a counter.
void TakeType(Tokens& tokens, Column& column);

}  // namespace qx::jet
