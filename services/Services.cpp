// The services layer: stand-ins for the phone's platform interfaces (AR, localization, text, browser,
// Java bridge). Each lives in its own folder under services/.
