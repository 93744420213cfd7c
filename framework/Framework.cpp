// The application framework: engine core and modules, dispatcher, logging, input, back navigation,
// interpolators and utilities.
