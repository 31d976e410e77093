import QtQuick

// Model of the shared style: the base text and the meter backgrounds.
QtObject {
    component MeterBackground: QtObject {
        property color darkColor
        property color lightColor
    }
    component BaseColors: QtObject {
        property MeterBackground meterBackground: MeterBackground {}
    }

    property TextStyle text: TextStyle {}
    property BaseColors colors: BaseColors {}
}
