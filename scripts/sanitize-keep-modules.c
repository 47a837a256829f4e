/* Preloaded by scripts/sanitize.sh into the test programs: dlclose() keeps
 * every module loaded. The GL and audio drivers that SDL opens are closed
 * again before LeakSanitizer looks at the process, and a leak inside a
 * module that is gone shows only "<unknown module>", which no suppression
 * can name; kept loaded, it names its library (scripts/sanitize.supp). */
int dlclose(void *handle) {
  (void)handle;
  return 0;
}
