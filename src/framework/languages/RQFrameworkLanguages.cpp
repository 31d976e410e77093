// The catalogues are resources only; this unit gives the library something to compile.
namespace RQFrameworkLanguages {
const char* const kTranslationDirectory = ":/Language";
}
