/*
 * Logs each request's options first, then takes the oldest planned answer; with none left it gives
 * nullopt.
 */
#include "tests/hilfe/GeplanteDateiDialoge.h"

std::optional<QString> GeplanteDateiDialoge::Naechste(const DialogOptionen& o) {
    gefragt_.push_back(o);
    std::optional<QString> a;
    if (!antworten_.empty()) {
        a = antworten_.front();
        antworten_.pop_front();
    }
    return a;
}
