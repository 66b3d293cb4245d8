// A user method (ReturnType 0) or function (1 numeric, 2 string).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kl {

struct ArgumentSet;
struct CallArguments;

namespace script {
class Engine;
}

struct KLMethod {
    std::string Script;
    int ReturnType = 0;
    std::string Name;
    std::string Parameters;

    // Parameters cut up, made again whenever Parameters has changed.
    struct ParameterList;
    const ParameterList& Params() const;
    // The same, compared with Parameters once in each of the engine's runs.
    const ParameterList& Params(const script::Engine& e) const;

    // Whether a call with these arguments (args the text they were cut from)
    // passes the count check.
    bool ArgumentsFit(const ArgumentSet& a, const std::string& args) const;

    void Run(script::Engine& e, const std::string& args);
    int RunInteger(script::Engine& e, const std::string& args);
    // The same with args cut up and parsed once by the calling operand.
    int RunInteger(script::Engine& e, const std::string& args, const CallArguments& cut);
    std::string RunString(script::Engine& e, const std::string& args);

    // The parsed body and the location of a run of it, kept between calls.
    struct Body;
    std::shared_ptr<Body>& BodyCache() const { return body_; }

private:
    mutable std::shared_ptr<ParameterList> params_;
    mutable uint64_t paramsEpoch_ = 0;  // the run in which params_ was last found current
    mutable std::shared_ptr<Body> body_;
};

}  // namespace kl
