#pragma once
// The shared library's analytics front: a parameter builder, the lower-case texts of its
// screen, currency and category enumerations, and Log calls that hand events to the analytics
// service. Nothing here may fail or wait: a report that cannot be written is dropped.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Morvo::Common {

class Events {
public:
    static constexpr int64_t DefaultLongValue = 1;
    static constexpr int Version = 1;
    static constexpr const char* KeyVersion = "version";

    enum class Screen { Main = 0, GamePlay = 1, Pause = 2, Home = 3, Shop = 4, Setting = 5 };
    enum class Currency {
        Usd = 0,
        Coin = 1,
        Gem = 2,
        Gold = 3,
        Silver = 4,
        Diamond = 5,
        Stamina = 6,
        Crystal = 7
    };
    enum class Category {
        Weapon = 0,
        Revive = 1,
        Ship = 2,
        Character = 3,
        Skin = 4,
        Currency = 5,
        Trading = 6,
        Support = 7
    };

    // A value outside the table logs a warning and reads as its number.
    static std::string FastToString(Screen value);
    static std::string FastToString(Currency value);
    static std::string FastToString(Category value);

    class ParameterBuilder {
    public:
        using Value = std::variant<int64_t, double, std::string>;
        struct Parameter {
            std::string name;
            Value value;
        };

        static ParameterBuilder Create() { return {}; }
        ParameterBuilder& Add(std::string_view parameterName, int64_t value);
        ParameterBuilder& Add(std::string_view parameterName, int value) {
            return Add(parameterName, static_cast<int64_t>(value));
        }
        ParameterBuilder& Add(std::string_view parameterName, double value);
        // An empty text says nothing, so it is left out.
        ParameterBuilder& Add(std::string_view parameterName, std::string_view value);
        ParameterBuilder& Add(std::string_view parameterName, const char* value) {
            return Add(parameterName, std::string_view(value ? value : ""));
        }

        const std::vector<Parameter>& Parameters() const { return parameters; }

    private:
        std::vector<Parameter> parameters;
    };

    static void Log(std::string_view name);
    // A parameter without a value counts once.
    static void Log(std::string_view name, std::string_view parameterName);
    static void Log(std::string_view name, std::string_view parameterName, int value);
    static void Log(std::string_view name, std::string_view parameterName, int64_t value);
    static void Log(std::string_view name, std::string_view parameterName, double value);
    static void Log(std::string_view name, std::string_view parameterName, std::string_view value);
    static void Log(std::string_view name, std::string_view parameterName, const char* value) {
        Log(name, parameterName, std::string_view(value ? value : ""));
    }
    static void Log(std::string_view name, const ParameterBuilder& parameterBuilder);
    static void LogError(std::string_view error);
    static void LogException(const std::exception& exception);
    // Only debug builds report these: a handled fault worth seeing while developing.
    static void LogErrorDebug(const std::exception& exception);
};

}  // namespace Morvo::Common
