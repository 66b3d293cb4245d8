// Writing variables: SetVariable (with the names that act on the window, the
// current card and sprites), SetStringVariable (WINDOWTITLE$ retitles the
// window), and the commands LETS, LETN, DIM, APPENDARRAY and RESET.
#include "app/Game.h"
#include "presentation/Sprite.h"
#include "script/Arguments.h"
#include "script/EngineInternal.h"
#include "script/Faults.h"
#include "script/Limits.h"
#include "script/Numbers.h"
#include "script/Text.h"
#include "script/VariableStores.h"

namespace kl {

namespace {

// A numeric variable name, prepared once per line.
struct NumTarget {
    std::string name;    // trimmed
    std::string folded;  // its key
    bool plain = false;  // no parenthesised form: an ordinary variable
};

NumTarget MakeNumTarget(std::string_view raw) {
    NumTarget t;
    t.name = Trim(raw);
    t.plain = t.name.empty() || t.name.back() != ')';
    if (t.plain) t.folded = Fold(t.name);
    return t;
}

void Assign(GameWindow& w, const NumTarget& t, double value) {
    if (t.plain) w.vars->numvars.SetFolded(t.folded, t.name, value);
    else w.SetVariable(t.name, value);
}

// The array of that name; a missing one (forgotten while an index was being
// evaluated) is a fault.
std::shared_ptr<KLNumArray> ArrayNamed(GameWindow& w, const std::string& name) {
    auto* found = w.vars->numarrays.Find(name);
    if (!found || !*found) throw KeyNotFoundError("no array " + name);
    return *found;
}

void MoveSprite(GameWindow& w, bool isX, const std::string& inner, double value) {
    ArgumentSet args = GameMethods::BreakUpByComma(inner);
    // Decided: a missing argument reads as 0 without being evaluated.
    int n = args.Count() >= 1 ? TruncToInt(w.Math(args.Arg(1))) : 0;
    if (!w.game.Running) return;
    if (n < 1 || n > 100) {
        ScriptError(w, w.ScriptLocation, w.ScriptLine, "Invalid sprite number: " + Str(n));
        return;
    }
    if (size_t(n) >= w.GameSprites.size() || !w.GameSprites[size_t(n)]) {
        ScriptError(w, w.ScriptLocation, w.ScriptLine, "Tried to move a sprite that does not exist!");
        return;
    }
    KLSprite& s = *w.GameSprites[size_t(n)];
    s.TimeToDraw = true;
    (isX ? s.x : s.y) = TruncToInt(value);
    ++w.screenchanges;
    bool noRedraw = args.Count() >= 2 && w.Math(args.Arg(2)) == 1;
    if (!noRedraw && w.game.Running) {
        w.DrawPicture();
        w.win.flush();  // push the back buffer to the screen
    }
}

void SetSpecialOrElement(GameWindow& w, const std::string& name, double value) {
    size_t p = name.find('(');
    std::string base = Lowercase(name.substr(0, p));
    // The text after the first "(" without the name's last character, ")".
    std::string inner = p == std::string::npos ? std::string() : name.substr(p + 1, name.size() - p - 2);
    if (base == "windowleft") {
        Rect g = w.win.geometry();
        if (g.left != value) w.win.setPosition(TruncToInt(value), g.top);
    } else if (base == "windowtop") {
        Rect g = w.win.geometry();
        if (g.top != value) w.win.setPosition(g.left, TruncToInt(value));
    } else if (base == "currentcard") {
        if (1 <= value && value < w.game.settings.numcards + 1) w.ChangeCard(TruncToInt(value));
        else ScriptError(w, w.ScriptLocation, w.ScriptLine, "Invalid card: " + Str(value));
    } else if (base == "spritex" || base == "spritey") {
        MoveSprite(w, base == "spritex", inner, value);
    } else {
        if (!w.vars->numarrays.Find(base)) {
            ScriptError(w, w.ScriptLocation, w.ScriptLine, "Tried to access uninitialized array.");
            return;
        }
        int k = TruncToInt(w.Math(inner));
        if (!w.game.Running) return;
        std::shared_ptr<KLNumArray> arr = ArrayNamed(w, base);  // as it is after the index
        if (k < 1 || size_t(k) > arr->thearray.size()) {
            ScriptError(w, w.ScriptLocation, w.ScriptLine, "Array out of bounds.");
            return;
        }
        arr->thearray[size_t(k - 1)] = value;
    }
}

struct LetPlan : LinePlan {
    NumTarget num;                      // LETN
    std::string strName, strFolded;     // LETS
    bool windowTitle = false;
    PlannedMath numExpr;
    PlannedString strExpr;
    size_t Bytes() const { return 300 + num.name.size() * 2 + strName.size() * 2 + 4 * numExpr.text.size(); }
};

LetPlan MakeLetPlan(GameWindow& w, const std::string& line, bool numeric) {
    LetPlan p;
    std::string rest = Mid(line, 5);
    std::string_view r = rest;
    size_t sep = r.find('\x1e');
    std::string_view name = r.substr(0, sep);
    std::string expression;
    if (sep != std::string_view::npos) {
        std::string_view e = r.substr(sep + 1);
        expression = std::string(e.substr(0, e.find('\x1e')));  // field 2
    }
    if (numeric) p.numExpr.Make(w, expression);
    else p.strExpr.Make(w, expression);
    if (numeric) {
        p.num = MakeNumTarget(name);
    } else {
        p.strName = Trim(name);
        p.windowTitle = EqualsNoCase(p.strName, "WINDOWTITLE$");
        p.strFolded = Fold(p.strName);
    }
    return p;
}

}  // namespace

void GameWindow::SetVariable(const std::string& name, double value) {
    try {
        NumTarget t = MakeNumTarget(name);
        if (t.plain) Assign(*this, t, value);
        else SetSpecialOrElement(*this, t.name, value);
    } catch (...) {
        ReportFault(*this, ScriptLocation, ScriptLine, " (SetVariable)");
    }
}

void GameWindow::SetStringVariable(const std::string& name, const std::string& value) {
    std::string n = Trim(name);
    if (EqualsNoCase(n, "WINDOWTITLE$")) win.setTitle(value);
    else vars->strvars.Set(n, value);
}

Flow Cmd_LETS(GameWindow& w, ScriptRun& run, const std::string& line) {
    const LetPlan& p = LinePlanOf<LetPlan>(w, run, [&] { return MakeLetPlan(w, line, false); });
    std::string value = p.strExpr.Eval(w);
    if (!w.game.Running) return Flow::End;
    if (p.windowTitle) w.win.setTitle(value);
    else w.vars->strvars.SetFolded(p.strFolded, p.strName, std::move(value));
    return Flow::Next;
}

Flow Cmd_LETN(GameWindow& w, ScriptRun& run, const std::string& line) {
    const LetPlan& p = LinePlanOf<LetPlan>(w, run, [&] { return MakeLetPlan(w, line, true); });
    double value = p.numExpr.Eval(w);
    if (!w.game.Running) return Flow::End;
    if (p.num.plain) {
        Assign(w, p.num, value);
    } else {
        w.SetVariable(p.num.name, value);
    }
    return Flow::Next;
}

Flow Cmd_DIM(GameWindow& w, ScriptRun& run, const std::string& line) {
    std::string rest = Trim(Mid(line, 5));
    std::string name = RTrim(NthField(rest, "(", 1));
    if (!name.empty() && name.back() == '$') {
        ScriptError(w, run.location, line, "String arrays not supported.");
        return Flow::End;
    }
    std::string size = NthField(rest, "(", 2);
    size = Mid(size, 1, Len(size) - 1);  // without the closing parenthesis
    int count = TruncToInt(w.Math(size));
    if (!w.game.Running) return Flow::End;
    if (count > 1000000) {
        ScriptError(w, run.location, line, "Too many elements (maximum 1,000,000).");
        return Flow::End;
    }
    if (count < 0) {
        ScriptError(w, run.location, line, "Too few elements (minimum zero).");
        return Flow::End;
    }
    w.vars->numarrays.Set(name, std::make_shared<KLNumArray>(count));
    return Flow::Next;
}

Flow Cmd_APPENDARRAY(GameWindow& w, ScriptRun&, const std::string& line) {
    ArgumentSet units = GameMethods::BreakUpByUnit(Mid(line, 13));
    std::string name = Trim(units.Arg(1));
    if (!w.vars->numarrays.Find(name)) {
        ScriptError(w, w.ScriptLocation, w.ScriptLine, "Tried to access uninitialized array.");
        return Flow::End;
    }
    if (units.Count() != 2) {
        ScriptError(w, w.ScriptLocation, w.ScriptLine, "Invalid number of arguments for this command.");
        return Flow::End;
    }
    double value = w.Math(units.Arg(2));
    if (!w.game.Running) return Flow::End;
    auto& elements = ArrayNamed(w, name)->thearray;
    if (elements.size() >= kMaxArrayElements) throw std::bad_alloc();  // reported as OutOfMemoryException
    elements.push_back(value);
    return Flow::Next;
}

Flow Cmd_RESET(GameWindow& w, ScriptRun&, const std::string&) {
    w.vars->numvars.Clear();
    w.vars->strvars.Clear();
    w.vars->numarrays.Clear();
    return Flow::Next;
}

}  // namespace kl
