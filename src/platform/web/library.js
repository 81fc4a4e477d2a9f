// JavaScript that the browser build links in beside its own code.
mergeInto(LibraryManager.library, {
  // SDL's sound code calls these functions of Emscripten's from its inline JavaScript,
  // where the linker does not see them; WebPlatform calls this once to bring them in.
  ld_web_library_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  ld_web_library_deps: function () {},
});
