<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<!-- The download tool's texts; the English text is the source. -->
<context>
    <name>VRKToolkit</name>
    <message>
        <source>&amp;About VRKToolkit...</source>
        <translation>關於 VRKToolkit(&amp;A)...</translation>
    </message>
    <message>
        <source>About VRKToolkit</source>
        <translation>關於 VRKToolkit</translation>
    </message>
    <message>
        <source>VRKToolkit, Version 1.0</source>
        <translation>VRKToolkit，1.0 版</translation>
    </message>
    <message>
        <source>Com Port</source>
        <translation>通訊埠</translation>
    </message>
    <message>
        <source>File:(*.zq2)</source>
        <translation>檔案:(*.zq2)</translation>
    </message>
    <message>
        <source>Station:</source>
        <translation>站號:</translation>
    </message>
    <message>
        <source>Part number:</source>
        <translation>料號:</translation>
    </message>
    <message>
        <source>Program / DV / All section size</source>
        <translation>程式 / DV / 全部分區大小</translation>
    </message>
    <message>
        <source>DH area</source>
        <translation>DH區</translation>
    </message>
    <message>
        <source>MH area</source>
        <translation>MH區</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>參數</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>Generate *.zq2</source>
        <translation>產生 *.zq2</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>連線</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>離線</translation>
    </message>
    <message>
        <source>Movik Image</source>
        <translation>Movik 映像檔</translation>
    </message>
    <message>
        <source>Please confirm</source>
        <translation>請確認</translation>
    </message>
    <message>
        <source>It will </source>
        <translation>將會執行 </translation>
    </message>
    <message>
        <source>1.Servo off</source>
        <translation>1.伺服關閉</translation>
    </message>
    <message>
        <source>2.P5-39 set to 0</source>
        <translation>2.P5-39 設為 0</translation>
    </message>
    <message>
        <source>3.P5-59 set to 0</source>
        <translation>3.P5-59 設為 0</translation>
    </message>
    <message>
        <source>4.P5-88 set to 0</source>
        <translation>4.P5-88 設為 0</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上傳</translation>
    </message>
    <message>
        <source>DH</source>
        <translation>DH</translation>
    </message>
    <message>
        <source>MH</source>
        <translation>MH</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>儲存映像檔</translation>
    </message>
    <message>
        <source>Movik img</source>
        <translation>Movik 映像檔</translation>
    </message>
    <message>
        <source>ID is not match</source>
        <translation>檔案識別碼不符</translation>
    </message>
    <message>
        <source>Open file error</source>
        <translation>開啟檔案錯誤</translation>
    </message>
    <message>
        <source>Allocate memory fail</source>
        <translation>配置記憶體失敗</translation>
    </message>
    <message>
        <source>The Content is error</source>
        <translation>檔案內容錯誤</translation>
    </message>
    <message>
        <source>File format error</source>
        <translation>檔案格式錯誤</translation>
    </message>
    <message>
        <source>CRC error</source>
        <translation>CRC 錯誤</translation>
    </message>
    <message>
        <source>Version error</source>
        <translation>版本錯誤</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>Fail!</source>
        <translation>失敗!</translation>
    </message>
    <message>
        <source>Load %1 ...finished!</source>
        <translation>載入 %1 ...完成!</translation>
    </message>
    <message>
        <source>Machine is not match!</source>
        <translation>機種不符!</translation>
    </message>
    <message>
        <source>The DH section of the image is larger than the one set in the drive, so it would overwrite other sections. Continue?</source>
        <translation>DH區的大小比機器上所設定的大小還大,這樣會蓋掉其他的分區,確定要繼續嗎?</translation>
    </message>
    <message>
        <source>No valid data to write!</source>
        <translation>沒有可寫入的有效資料!</translation>
    </message>
    <message>
        <source>Write data to DUT...</source>
        <translation>寫入資料到機器...</translation>
    </message>
    <message>
        <source>Writing "Parameter"...FAIL!</source>
        <translation>寫入"參數"...失敗!</translation>
    </message>
    <message>
        <source>Writing "Parameter"...</source>
        <translation>寫入"參數"...</translation>
    </message>
    <message>
        <source>Writing "Section size configuration"...</source>
        <translation>寫入"分區大小設定"...</translation>
    </message>
    <message>
        <source>Writing "DV"...</source>
        <translation>寫入"DV"...</translation>
    </message>
    <message>
        <source>Writing "Program"...</source>
        <translation>寫入"程式"...</translation>
    </message>
    <message>
        <source>Writing "DH"...</source>
        <translation>寫入"DH"...</translation>
    </message>
    <message>
        <source>Writing "MH"...</source>
        <translation>寫入"MH"...</translation>
    </message>
    <message>
        <source>Burning and verifying...</source>
        <translation>燒錄並驗證...</translation>
    </message>
    <message>
        <source>Finished.</source>
        <translation>完成。</translation>
    </message>
    <message>
        <source>Finished!</source>
        <translation>完成!</translation>
    </message>
    <message>
        <source>Read data from DUT...</source>
        <translation>從機器讀取資料...</translation>
    </message>
    <message>
        <source>Reading parameter from DUT...</source>
        <translation>從機器讀取參數...</translation>
    </message>
    <message>
        <source>Reading "DV" from DUT...</source>
        <translation>從機器讀取"DV"...</translation>
    </message>
    <message>
        <source>Reading "Program" from project...</source>
        <translation>從專案讀取"程式"...</translation>
    </message>
    <message>
        <source>Reading "DH" from DUT...</source>
        <translation>從機器讀取"DH"...</translation>
    </message>
    <message>
        <source>Reading "MH" from DUT...</source>
        <translation>從機器讀取"MH"...</translation>
    </message>
    <message>
        <source>Reading finished.</source>
        <translation>讀取完成。</translation>
    </message>
    <message>
        <source>The drive did not tell its model.</source>
        <translation>機器未回報其機種。</translation>
    </message>
    <message>
        <source>Saving data to "%1"...</source>
        <translation>儲存資料到"%1"...</translation>
    </message>
    <message>
        <source>Port %1:'%2'</source>
        <translation>Port %1:'%2'</translation>
    </message>
    <message>
        <source>%1 - drive adapter</source>
        <translation>%1 - 驅動器轉接器</translation>
    </message>
    <message>
        <source>No serial port found: connect the drive's adapter or type the path of its port.</source>
        <translation>找不到序列埠: 請接上驅動器的轉接器, 或輸入其通訊埠的路徑。</translation>
    </message>
    <message>
        <source>No drive answers on %1.</source>
        <translation>%1 上沒有驅動器回應。</translation>
    </message>
    <message>
        <source>%1: the path %2 does not exist.</source>
        <translation>%1: 路徑 %2 不存在。</translation>
    </message>
    <message>
        <source>%1: the port %2 cannot be opened (%3).</source>
        <translation>%1: 無法開啟通訊埠 %2 (%3)。</translation>
    </message>
    <message>
        <source>The image file is damaged or incomplete: %1</source>
        <translation>映像檔已損壞或不完整: %1</translation>
    </message>
    <message>
        <source>Choose the image file</source>
        <translation>選擇映像檔</translation>
    </message>
</context>
</TS>
